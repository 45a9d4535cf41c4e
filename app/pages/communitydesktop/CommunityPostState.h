#pragma once

// The posts of the explore-community page's topic and post views without
// widgets, with their comments: the posts shown (in the post view element 0
// is the opened post), the comments under them, the post view's comment
// field, sending comments, hug and helpful marks, the post menu (save,
// delete, "Save Image as") and the authors' profiles. A part of
// ExplorCommunityPageState, which composes it.

#include "model/explorcommunity/ResponseExplorCommunity.h"
#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "model/response_comment/ResponseInnerComment.h"
#include "model/response_comment/ViewCommentOfComment.h"
#include "model/responsegetuser/Userprofile.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommunityPostState : public QObject
{
    Q_OBJECT
public:
    static inline const QString initialPreviousCommentsText = QStringLiteral("View previous comments  (2  of ");
    static inline const QString usedPreviousCommentsText = QStringLiteral("comments (0 of ");
    static inline const QString emptyCommentText = QStringLiteral("Please Enter Message");
    static inline const QString ownCommentHugText = QStringLiteral("You cannot hug your own comment.");

    explicit CommunityPostState(ExplorCommunityPageState &page);
    ~CommunityPostState() override;

    // Element 0: the post view's comment field.
    std::vector<std::unique_ptr<TextEditingController>> postCommentControllers;

    // The topic view's posts; in the post view element 0 is the opened post.
    const std::vector<ExploreCommunityListTag> &tagPostList() const { return m_tagPostList; }
    // The comments shown under the posts of the topic and post views; the
    // screens pick a post's own by community_con_id (commentsOf()).
    const std::vector<ViewCommentOfComment> &commentList() const { return m_commentList; }
    std::vector<ViewCommentOfComment> commentsOf(qint64 postId) const;
    bool showFullComments() const { return m_showFullComments; }
    // The comments link's text for a post: changed once its whole thread was
    // asked for.
    const QString &previousCommentsText(qint64 postId) const;
    const QList<bool> &postEmojiShown() const { return m_postEmojiShown; }
    // Whether a mark on the item is on its way.
    bool isReactionPending(const ExploreCommunityListTag &post) const;
    bool isReactionPending(const ViewCommentOfComment &comment) const;

    // ---- Opening and loading --------------------------------------------------------
    // A card of the feed list: the post view of that post.
    void openPost(const ExploreCommunityList &post);
    // The post view of a post a notification is about.
    void openFromNotification(qint64 postId, const QString &tagName);
    // The post the post view shows (or loads), and whether a notification
    // opened it (else a card of the feed list did).
    qint64 openedPostId() const { return m_openedPostId; }
    bool postFromNotification() const { return m_postFromNotification; }
    // The post view's back arrow.
    void backFromPost();
    // One post and its first comments into the (emptied) posts shown; then
    // the assistant's check of that post.
    QCoro::Task<> featchtagComment(QString postId);
    // Appends the post's first two comments to commentList.
    QCoro::Task<> featchInnerComment(qint64 postId);
    // Replaces the post's comments in commentList with all of them.
    QCoro::Task<> featchInnerCommentMore(qint64 postId, qint64 commentCount);
    // The post view stays on its post: the post is read again.
    QCoro::Task<bool> reloadOpenedPost();
    // Whether the server still has the post (asked for it alone; its copy
    // shown takes the answer): none when the server did not say.
    QCoro::Task<std::optional<bool>> isPostKept(qint64 postId);
    // [display height, display width] of a post's picture (its name); empty
    // when the picture cannot be fetched.
    static QCoro::Task<QList<double>> getImageWithSize(QString pictureName);

    // The posts that the topic view and its loads keep.
    // The list's number: each load that replaces it counts, and an answer
    // for an older list is dropped.
    quint64 postsGeneration() const { return m_tagGeneration; }
    quint64 newPostsGeneration() { return ++m_tagGeneration; }
    // Adds the posts not shown yet, each asking for its first comments.
    void appendTopicPosts(std::vector<ExploreCommunityListTag> posts);
    // Empties the posts shown (their comments stay: clearComments()).
    void clearPosts() { m_tagPostList.clear(); }
    // Empties the comments; their loads on the way write nothing.
    void clearComments();
    ExploreCommunityListTag *findTagPost(qint64 postId);

    // ---- Comments --------------------------------------------------------------------
    // The comments link of a post: every link of the page changes its text,
    // then the post's whole thread replaces its comments in commentList.
    QCoro::Task<> showAllComments(qint64 postId, qint64 commentCount);
    // "See more" / "See less" of long comments, for the whole page.
    void toggleShowFullComments();
    void togglePostEmoji();
    // Sends a comment on a post: the field's text, or the GIF at `gifUrl`
    // when one is given. On acceptance the post's comment count goes up by
    // one and the post's whole thread is loaded; the assistant's check runs
    // whatever the answer.
    QCoro::Task<> onclickaddComment(QString postUid, TextEditingController *field, qint64 postId, QString gifUrl);
    // "Send" or a chosen GIF of the post view.
    QCoro::Task<> sendPostComment(QString gifUrl = {});
    // An emoji chosen in a panel: appended to the end of the field.
    void onEmojiSelected(const QString &emoji, TextEditingController &field);
    // A tap on an author: fetches the profile and asks for its dialog.
    QCoro::Task<> showAuthorProfile(qint64 userId);

    // ---- Marks, the post menu ---------------------------------------------------------
    QCoro::Task<> onClickHugAddRemove(ExploreCommunityListTag post);
    QCoro::Task<> onClickHelpAddRemove(ExploreCommunityListTag post);
    QCoro::Task<> onClickSubHugAddRemove(ViewCommentOfComment comment);
    QCoro::Task<> onClickSubHelpAddRemove(ViewCommentOfComment comment);
    // The post menu's save entry: saves while the post is not saved
    // (commonissuesSaveId below 1), otherwise unsaves.
    QCoro::Task<> onClickSave(ExploreCommunityListTag post);
    QCoro::Task<> deleteSaveData(ExploreCommunityListTag post);
    // "Delete" of one's own post (no confirmation); the post leaves the
    // topic list and the feed list.
    QCoro::Task<> onclickDelete(ExploreCommunityListTag post);
    // "Save Image as" on a post's picture (its whole address); the written
    // file, none when nothing was written.
    QCoro::Task<std::optional<QString>> getFileFromNetworkImage(QString address);

signals:
    // Close the post menu that is open.
    void menuCloseRequested();
    // Show an author's profile summary (showDialogFunc).
    void profileDialogRequested(const Userprofile &profile);

private:
    // Asks for the post's whole thread: the answer while the same view,
    // comment generation and `thread` still stand and the server said yes;
    // none otherwise (a refusal is alerted).
    QCoro::Task<std::optional<response_comment::ResponseInnerComment>> loadThread(qint64 postId, quint64 thread);
    enum class Reaction { Hug, Helpful };

    void redraw();
    void toast(const QString &text);
    // Whether the server took a send (an answer with code 1); if not, an
    // alert says why: the failure's text, or the refusal's message.
    template <typename Answer>
    bool taken(const std::optional<Answer> &answer, const QString &failure);
    // The steps every mark shares: a tap while the same mark is on its way
    // is ignored; `refuse` (given the stored user id) may stop it before
    // sending; `apply` runs on an accepted answer. A refused one, or one
    // whose answer was lost, runs `reloadStands` (which loads the marks
    // again and tells whether the mark now stands as asked) before the
    // next tap: a refusal of a mark that stands was done, any other and a
    // lost answer are said.
    template <typename Answer>
    QCoro::Task<> sendMark(ExplorCommunityPageState::Send kind, qint64 id, std::function<bool(const QString &)> refuse,
                           std::function<QCoro::Task<Answer>(qint64)> send, std::function<void()> apply,
                           std::function<QCoro::Task<bool>()> reloadStands);
    // The steps of saving and unsaving: one at a time per post, the
    // refusal shown; an accepted one reloads the posts and closes the menu.
    template <typename Answer>
    QCoro::Task<> sendSaveMark(qint64 postId, const char *what, std::function<QCoro::Task<Answer>(qint64)> send);
    QCoro::Task<> reactOnPost(ExploreCommunityListTag post, Reaction reaction);
    QCoro::Task<> reactOnComment(ViewCommentOfComment comment, Reaction reaction);

    ExplorCommunityPageState &m_page;

    std::vector<ExploreCommunityListTag> m_tagPostList;
    std::vector<ViewCommentOfComment> m_commentList;
    qint64 m_openedPostId = 0;
    bool m_postFromNotification = false;
    bool m_showFullComments = false;
    QSet<qint64> m_openedThreads;
    QHash<qint64, quint64> m_threadGenerations;
    QList<bool> m_postEmojiShown;

    quint64 m_tagGeneration = 0;
    quint64 m_commentGeneration = 0;
};

Q_DECLARE_METATYPE(Userprofile)
