#pragma once

// The explore-community page without widgets: everything the feed screens
// show (the feed, the posts of one topic, one opened post, the comments, the
// topics, the notifications, the composers' inputs and the view flags) and
// every action they start: loading and paging, search, switching between the
// feed, topic and post views, posting with a picture, editing, deleting,
// comments, hug and helpful marks, saving, notifications and the author's
// profile. The screens draw from the getters, redraw on `changed`, bind their
// fields to the TextEditingControllers and turn the other signals into
// dialogs, menus and toasts; tests drive it directly.
//
// Loads are never cancelled, but an answer writes only where it belongs: a
// list load that a newer load of the same list has overtaken is dropped, and
// a load of the topic or post view is dropped once the user has switched
// views since it was asked for. After the state is destroyed (or its page is
// removed from the Navigator) every answer is dropped. The assistant's
// replies run in CommunityAssistant, which outlives the page.
//
// Paging, the same in the feed and in a topic: `from` is a page number and
// `to` the page size (20 in the feed, 10 in a topic); a page number moves on
// only when that page arrived. A search, and a reload after a post, start
// from the first page. Deleting a loaded post moves the server's later
// posts up by one: the next page asked for is then the one on which the
// first post not yet shown now stands, and posts shown already are not
// added twice.
//
// Every action that sends data lets one request of its kind out at a time
// (RequestGate): a press while it is on its way does nothing, and the
// screens draw its button as busy (isSending()).

#include "bloc/RequestGate.h"
#include "model/explorcommunity/ResponseExplorCommunity.h"
#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "model/notification_model/NotificationExploreCommunity.h"
#include "model/response_comment/ViewCommentOfComment.h"
#include "model/responsegetuser/Userprofile.h"
#include "model/tag_model/TagList.h"
#include "networking/FailureMessage.h"
#include "widgets/RefreshController.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ExplorCommunityBloc;
class ExplorCommunityRepository;
class LoginRepository;

class ExplorCommunityPageState : public QObject
{
    Q_OBJECT
public:
    static constexpr int feedPageSize = 20;
    static constexpr int topicPageSize = 10;
    static constexpr int startDelayMs = 100;
    static constexpr int topicLoadPauseMs = 1000;

    static inline const QString trendingHeading = QStringLiteral("Trending conversations:");
    static inline const QString searchHeading = QStringLiteral("Search:");
    static inline const QString initialPreviousCommentsText = QStringLiteral("View previous comments  (2  of ");
    static inline const QString usedPreviousCommentsText = QStringLiteral("comments (0 of ");
    static inline const QString titleRequiredText = QStringLiteral("Conversation Title Required");
    static inline const QString contentRequiredText = QStringLiteral("Conversation Content Required");
    static inline const QString pictureTooLargeText = QStringLiteral("Uploaded image size should not be more then 4MB.");
    static inline const QString emptyCommentText = QStringLiteral("Please Enter Message");
    static inline const QString ownCommentHugText = QStringLiteral("You cannot hug your own comment.");
    // Shown when the server refuses without a message of its own.
    static inline const QString refusedText = FailureMessage::somethingWentWrong;

    explicit ExplorCommunityPageState(QObject *parent = nullptr);
    ~ExplorCommunityPageState() override;

    // The pause before each lazy load of a topic page (tests shorten it).
    static void setTopicLoadPauseMs(int milliseconds);

    // Opening the page: makes the feed's bloc (its one list request), starts
    // the 100 ms timer of the first feed page, loads the topics, the
    // notification count and the notifications and reads the stored user id.
    // Runs once. (The post view's comment field is there from the start.)
    void start();

    // The parent of the file dialogs (the page's widget); may stay null.
    void setDialogParent(QWidget *parent);

    ExplorCommunityRepository &explorCommunityRepository();
    LoginRepository &loginRepository();
    // The feed list's gestures: the list starts them (and calls onRefresh()
    // or onLoadMore()); the state reports only how each ended.
    RefreshController &refreshController() { return m_refreshController; }
    // The topic list's load-more, the same way.
    RefreshController &topicRefreshController() { return m_topicRefreshController; }

    // ---- Text fields --------------------------------------------------------
    TextEditingController conversationController;    // the feed's collapsed prompt
    TextEditingController tagConversationController; // the topic's collapsed prompt
    TextEditingController titleController;           // feed composer
    TextEditingController contentController;
    TextEditingController tagTitleController;        // topic composer
    TextEditingController tagContentController;
    TextEditingController searchController;          // the feed's search field
    TextEditingController tagSearchController;       // the topic's search field
    // One comment field per topic card (made as the cards are built, see
    // commentController()).
    std::vector<std::unique_ptr<TextEditingController>> commentControllers;
    // Element 0: the post view's comment field.
    std::vector<std::unique_ptr<TextEditingController>> postCommentControllers;

    // ---- What the screens show ---------------------------------------------
    bool isFeedView() const { return m_isFeedView; }
    bool isTagView() const { return m_isTagView; }
    bool isPostView() const { return m_isPostView; }

    const std::vector<ExploreCommunityList> &postList() const { return m_postList; }
    // The topic view's posts; in the post view element 0 is the opened post.
    const std::vector<ExploreCommunityListTag> &tagPostList() const { return m_tagPostList; }
    // The comments shown under the posts of the topic and post views; the
    // screens pick a post's own by community_con_id (commentsOf()).
    const std::vector<ViewCommentOfComment> &commentList() const { return m_commentList; }
    std::vector<ViewCommentOfComment> commentsOf(qint64 postId) const;
    const std::optional<std::vector<TagList>> &allTags() const { return m_allTags; }
    const std::optional<std::vector<NotificationExploreCommunity>> &notificationList() const
    {
        return m_notificationList;
    }
    // Unseen notifications in decimal; "" when none are known or all seen.
    const QString &notificationCount() const { return m_notificationCount; }

    const QString &listHeading() const { return m_listHeading; }
    const QString &searchText() const { return m_searchText; }
    int feedPage() const { return m_feedPage; }
    bool hasMore() const { return m_hasMore; }

    const QString &currentTag() const { return m_currentTag; }
    const QString &tagSearchText() const { return m_tagSearchText; }
    // The topic view's paging: the last page loaded and the page size.
    int tagFrom() const { return m_tagFrom; }
    int tagTo() const { return m_tagTo; }
    // Whether a further topic page may exist.
    bool tagHasMore() const { return m_tagHasMore; }

    bool showSearch() const { return m_showSearch; }
    bool showTagSearch() const { return m_showTagSearch; }
    bool showStartField() const { return m_showStartField; }
    bool showComposer() const { return m_showComposer; }
    bool showTagStartField() const { return m_showTagStartField; }
    bool showTagComposer() const { return m_showTagComposer; }
    const std::optional<TagList> &selectedTag() const { return m_selectedTag; }
    // The topic the feed composer posts into: the chosen one, else the first
    // loaded topic.
    std::optional<TagList> composerTag() const;

    // The picture waiting for the next post (a local path) and its preview.
    const std::optional<QString> &pickedImage() const { return m_pickedImage; }
    const std::optional<QStringList> &pickedPaths() const { return m_pickedPaths; }
    double widthNew() const { return m_widthNew; }
    double heightNew() const { return m_heightNew; }
    std::optional<double> imageSize() const { return m_imageSize; }
    double maxheight() const { return m_maxheight; }
    double maxheightView() const { return m_maxheightView; }

    const QString &currentUserId() const { return m_currentUserId; }
    bool showFullComments() const { return m_showFullComments; }
    // The comments link's text for a post: changed once its whole thread was
    // asked for.
    const QString &previousCommentsText(qint64 postId) const;
    const QList<bool> &tagEmojiShown() const { return m_tagEmojiShown; }
    const QList<bool> &postEmojiShown() const { return m_postEmojiShown; }

    // What a button sends; its request on its way makes the button busy.
    enum class Send
    {
        Post,
        TopicPost,
        Edit,
        Delete,
        Save,
        Comment,
        GifComment,
        Hug,
        Helpful,
        CommentHug,
        CommentHelpful
    };
    // Whether that request is on its way, for the post or comment `id`
    // where the kind has one (presses are ignored meanwhile).
    bool isSending(Send kind, qint64 id = 0) const;
    // Whether a mark on the item is on its way.
    bool isReactionPending(const ExploreCommunityListTag &post) const;
    bool isReactionPending(const ViewCommentOfComment &comment) const;

    // The edit dialog of a post (openDialogEdit ... onEditClick).
    bool editDialogOpen() const { return m_editPost.has_value(); }
    const std::optional<ExploreCommunityListTag> &editPost() const { return m_editPost; }
    TextEditingController editTitleController;
    TextEditingController editContentController;

    // ---- Loads --------------------------------------------------------------
    // What the user reads when the latest load of what a view lists could
    // not be made (no answer, an unreadable one, or the server's refusal):
    // for the feed, its first page or a search; for the topic and post
    // views, the topic's first page or a search, or the opened post. Empty
    // while it has not failed. A pull-down or a load-more that fails keeps
    // its list and says so in the list's footer instead.
    const QString &feedLoadFailure() const { return m_feedFailure; }
    const QString &viewLoadFailure() const { return m_viewFailure; }
    // Whether the feed's own load (the page's first, a search, a retry; not
    // a pull-down or a load-more) is on its way.
    bool isFeedLoading() const { return m_feedReplacing && m_feedOwnLoad == m_feedGeneration; }
    // The error views' "Retry": that load again; the feed's also asks again
    // for the topics, the notification count and the notifications when
    // their loads failed.
    void retryFeed();
    void retryView();
    // Loads page feedPage of the feed (with the search text) into postList.
    QCoro::Task<> fetchData();
    // Pull-down: the first page again (the search text stays).
    QCoro::Task<> onRefresh();
    // Pull-up: the page after feedPage, appended.
    QCoro::Task<> onLoadMore();
    // Every change of the feed's search field: the first page of the result.
    void textChange(const QString &text);
    // The first page of a topic, appended to tagPostList.
    QCoro::Task<> featchtagCommentlist(QString tagName);
    // Every change of the topic's search field: the first page of the result
    // replaces the topic's posts and their comments.
    QCoro::Task<> textChangeTag(QString text);
    // The topic list nearing its end: after a pause, the next topic page.
    QCoro::Task<> loadMoreTagPosts();
    // One post and its first comments into the (emptied) tagPostList; then
    // the assistant's check of that post.
    QCoro::Task<> featchtagComment(QString postId);
    // Appends the post's first two comments to commentList.
    QCoro::Task<> featchInnerComment(qint64 postId);
    // Replaces commentList with all comments of the post.
    QCoro::Task<> featchInnerCommentMore(qint64 postId, qint64 commentCount);
    QCoro::Task<> fetchTagList();
    QCoro::Task<> featchNotificationCount();
    QCoro::Task<> fetchNotification();
    // The notifications menu closed without a choice: marks them seen.
    QCoro::Task<> onclickSelect();

    // ---- Switching views and the page's controls ------------------------------
    // A chip of the topic bar: the topic view of `tagName`.
    QCoro::Task<> openTopic(QString tagName);
    // A card of the feed list: the post view of that post.
    void openPost(const ExploreCommunityList &post);
    // The title of a notification entry: the post view of its post, when the
    // notification is about a comment (true); otherwise nothing (false).
    bool openNotification(const NotificationExploreCommunity &notification);
    // The post the post view shows (or loads), and whether a notification
    // opened it (else a card of the feed list did).
    qint64 openedPostId() const { return m_openedPostId; }
    bool postFromNotification() const { return m_postFromNotification; }
    // The back arrows of the topic view and of the post view.
    void backFromTopic();
    void backFromPost();

    // The search icons: show (empty) or hide (empty) the search field.
    void toggleSearch();
    void toggleTagSearch();
    // The composers' prompts, "Cancel" and the feed composer's topic choice.
    void openComposer();
    void cancelComposer();
    void openTagComposer();
    void cancelTagComposer();
    void setSelectedTag(const TagList &tag);

    // The comment field and the emoji flag of topic card `index` (made when
    // missing, in index order).
    TextEditingController &commentController(int index);
    void toggleTagEmoji(int index);
    void togglePostEmoji();
    // The comments link of a post: every link of the page changes its text,
    // then the post's whole thread replaces commentList.
    QCoro::Task<> showAllComments(qint64 postId, qint64 commentCount);
    // "See more" / "See less" of long comments, for the whole page.
    void toggleShowFullComments();

    // ---- Posting, editing, deleting -------------------------------------------
    // "Done" of the feed composer and of the topic composer.
    QCoro::Task<> onClickAddExplorCommunity();
    QCoro::Task<> onClickAddExplorCommunityTag();
    // "Photo": picks the picture for the next post.
    QCoro::Task<> pickFiles();
    // [display height, display width] of a post's picture (its name); empty
    // when the picture cannot be fetched.
    static QCoro::Task<QList<double>> getImageWithSize(QString pictureName);
    // The edit dialog: open with the post's texts, close without saving, and
    // the pencil, which sends the edit.
    void openDialogEdit(const ExploreCommunityListTag &post);
    void closeEditDialog();
    QCoro::Task<> onEditClick();
    // "Delete" of one's own post (no confirmation); the post leaves the
    // topic list and the feed list.
    QCoro::Task<> onclickDelete(ExploreCommunityListTag post);
    // "Save Image as" on a post's picture (its whole address); the written
    // file, none when nothing was written.
    QCoro::Task<std::optional<QString>> getFileFromNetworkImage(QString address);

    // ---- Comments -------------------------------------------------------------
    // Sends a comment on a post: the field's text, or the GIF at `gifUrl`
    // when one is given. On acceptance the post's comment count goes up by
    // one and the post's whole thread is loaded; the assistant's check runs
    // whatever the answer.
    QCoro::Task<> onclickaddComment(QString postUid, TextEditingController *field, qint64 postId, QString gifUrl);
    // "Send" or a chosen GIF of topic card `index` and of the post view.
    QCoro::Task<> sendTopicComment(int index, QString gifUrl = {});
    QCoro::Task<> sendPostComment(QString gifUrl = {});
    // An emoji chosen in a panel: appended to the end of the field.
    void onEmojiSelected(const QString &emoji, TextEditingController &field);
    // A tap on an author: fetches the profile and asks for its dialog.
    QCoro::Task<> showAuthorProfile(qint64 userId);

    // ---- Marks and saving -------------------------------------------------------
    QCoro::Task<> onClickHugAddRemove(ExploreCommunityListTag post);
    QCoro::Task<> onClickHelpAddRemove(ExploreCommunityListTag post);
    QCoro::Task<> onClickSubHugAddRemove(ViewCommentOfComment comment);
    QCoro::Task<> onClickSubHelpAddRemove(ViewCommentOfComment comment);
    // The post menu's save entry: saves while the post is not saved
    // (commonissuesSaveId below 1), otherwise unsaves.
    QCoro::Task<> onClickSave(ExploreCommunityListTag post);
    QCoro::Task<> deleteSaveData(ExploreCommunityListTag post);

signals:
    // Lay the page out again.
    void changed();
    // An alert with one "OK" (showAlertDialog) of a kind: one of a kind is
    // shown at a time.
    void alertRequested(const QString &message, const QString &kind = QString());
    // Close the post menu that is open.
    void menuCloseRequested();
    // Close the notifications menu.
    void notificationMenuCloseRequested();
    // The edit dialog opens or closes.
    void editDialogChanged(bool open);
    // Show an author's profile summary (showDialogFunc).
    void profileDialogRequested(const Userprofile &profile);

private:
    enum class Reaction { Hug, Helpful };
    // What a refresh or a load-more does with its page.
    struct FeedCallbacks
    {
        bool appends = false; // a load-more: adds to the list it was asked for
        std::function<void(std::vector<ExploreCommunityList>)> onSuccess;
        std::function<void()> onError;
        std::function<void()> onDropped; // overtaken by a newer load
    };

    bool isShown() const;
    void redraw();
    void alert(const std::optional<QString> &message, const QString &kind = QString());
    // Whether the server took a send (an answer with code 1); if not, an
    // alert says why: the failure's text, or the refusal's message.
    template <typename Answer>
    bool taken(const std::optional<Answer> &answer, const QString &failure);
    void toast(const QString &text);
    void switchView(bool feed, bool tag, bool post);
    void clearPickedImage();
    void clearTopicCards();

    QCoro::Task<> fetchFeed(int page, std::optional<FeedCallbacks> callbacks);
    // Asks a topic page; replaces tagPostList (and empties commentList) or
    // appends to it. A load that fills the view (`fills`) tells its failure
    // (viewLoadFailure).
    QCoro::Task<bool> loadTopicPage(QString tagName, QString search, int page, int pageSize, bool replace,
                                    bool fills = false);
    // Reloads what the topic view or the post view shows after a change.
    QCoro::Task<bool> reloadShownPosts();
    // After a send whose answer was lost (`failure` is the time-out's
    // sentence), the server may have done it: the posts shown (the feed, or
    // the topic or post open, with the post's comments) are loaded again.
    QCoro::Task<> reloadAfterLostSend(QString failure, qint64 postId = 0);
    void appendTopicPosts(std::vector<ExploreCommunityListTag> posts);
    QCoro::Task<> addPost(bool fromTopic);
    static QString sendKey(Send kind, qint64 id);
    // The page the next load-more asks for, when `loaded` pages of `size`
    // were loaded and `removed` of their posts deleted since.
    static int nextPage(int loaded, int size, int removed);
    // The steps every mark shares: a tap while the same mark is on its way
    // is ignored; `refuse` (given the stored user id) may stop it before
    // sending; `apply` runs on an accepted answer, a refused one is shown.
    template <typename Answer>
    QCoro::Task<> sendMark(QString key, std::function<bool(const QString &)> refuse,
                           std::function<QCoro::Task<Answer>(qint64)> send, std::function<void()> apply);
    QCoro::Task<> reactOnPost(ExploreCommunityListTag post, Reaction reaction);
    QCoro::Task<> reactOnComment(ViewCommentOfComment comment, Reaction reaction);
    ExploreCommunityListTag *findTagPost(qint64 postId);

    std::unique_ptr<ExplorCommunityRepository> m_explorCommunityRepository;
    std::unique_ptr<LoginRepository> m_loginRepository;
    std::unique_ptr<ExplorCommunityBloc> m_bloc;
    RefreshController m_refreshController;
    RefreshController m_topicRefreshController;
    QPointer<QWidget> m_dialogParent;
    bool m_started = false;

    bool m_isFeedView = true;
    bool m_isTagView = false;
    bool m_isPostView = false;

    std::vector<ExploreCommunityList> m_postList;
    std::vector<ExploreCommunityListTag> m_tagPostList;
    std::vector<ViewCommentOfComment> m_commentList;
    std::optional<std::vector<TagList>> m_allTags;
    std::optional<std::vector<NotificationExploreCommunity>> m_notificationList;
    QString m_notificationCount;

    QString m_feedFailure;
    QString m_viewFailure;
    qint64 m_openedPostId = 0;
    bool m_postFromNotification = false;

    QString m_listHeading = trendingHeading;
    QString m_searchText;
    int m_feedPage = 1;
    bool m_hasMore = false;
    // Posts deleted from the loaded feed pages since the last page came.
    int m_feedRemoved = 0;

    QString m_currentTag;
    QString m_tagSearchText;
    int m_tagFrom = 1;
    int m_tagTo = topicPageSize;
    bool m_tagHasMore = false;
    bool m_tagLoadMoreRunning = false;
    int m_tagRemoved = 0; // posts deleted from the loaded topic pages

    bool m_showSearch = false;
    bool m_showTagSearch = false;
    bool m_showStartField = true;
    bool m_showComposer = false;
    bool m_showTagStartField = true;
    bool m_showTagComposer = false;
    std::optional<TagList> m_selectedTag;

    std::optional<QStringList> m_pickedPaths;
    std::optional<QString> m_pickedImage;
    double m_widthNew = 0.0;
    double m_heightNew = 0.0;
    std::optional<double> m_imageSize;
    double m_maxheight = 200.0;
    double m_maxheightView = 200.0;

    QString m_currentUserId;
    bool m_showFullComments = false;
    QSet<qint64> m_openedThreads;
    QHash<qint64, quint64> m_threadGenerations;
    QList<bool> m_tagEmojiShown;
    QList<bool> m_postEmojiShown;

    std::optional<ExploreCommunityListTag> m_editPost;
    RequestGate m_sending;

    // Load numbering. Every view switch starts a new view; each list counts
    // the loads that replace it (a load that appends keeps the number of
    // the list it was asked for). An answer whose numbers are no longer the
    // current ones is dropped.
    quint64 m_view = 0;
    quint64 m_feedGeneration = 0;
    quint64 m_tagGeneration = 0;
    quint64 m_commentGeneration = 0;
    bool m_feedReplacing = false;
    quint64 m_feedOwnLoad = 0; // the generation of the feed's latest own load
    bool m_tagsFailed = false;
    bool m_notificationCountFailed = false;
    bool m_notificationsFailed = false;
    bool m_loadMoreRunning = false;
};

Q_DECLARE_METATYPE(Userprofile)
