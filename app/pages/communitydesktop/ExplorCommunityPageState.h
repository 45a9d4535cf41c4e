#pragma once

// The explore-community page without widgets. What the screens show and
// every action they start live in one state object per thing the user sees,
// which this state composes:
//   feed()          the feed: its pages, search and the topic bar;
//   topic()         the topic view: its pages, search and its cards' fields;
//   post()          the posts of the topic and post views (the opened post
//                   first) with their comments, marks, menu and authors;
//   notifications() the bell: its count and list;
//   composer()      the feed's and the topic's composers and the picture;
//   edit()          the edit dialog of a post.
// What they share is here: the view shown, the failure of the topic or post
// view's load, the stored user id, the repositories, the one gate for sends
// and the page's signals. The screens draw from the getters, redraw on
// `changed`, bind their fields to the TextEditingControllers and turn the
// other signals into dialogs, menus and toasts; tests drive it directly.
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
#include "networking/FailureMessage.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CommunityComposerState;
class CommunityEditState;
class CommunityFeedState;
class CommunityNotificationsState;
class CommunityPostState;
class CommunityTopicState;
class ExplorCommunityBloc;
class ExplorCommunityRepository;
class LoginRepository;

class ExplorCommunityPageState : public QObject
{
    Q_OBJECT
public:
    static constexpr int startDelayMs = 100;
    // Shown when the server refuses without a message of its own.
    static inline const QString refusedText = FailureMessage::somethingWentWrong;

    explicit ExplorCommunityPageState(QObject *parent = nullptr);
    ~ExplorCommunityPageState() override;

    // Opening the page: makes the feed's bloc (its one list request), starts
    // the 100 ms timer of the first feed page, loads the topics, the
    // notification count and the notifications and reads the stored user id.
    // Runs once. (The post view's comment field is there from the start.)
    void start();

    // The parent of the file dialogs (the page's widget); may stay null.
    void setDialogParent(QWidget *parent);
    QWidget *dialogParent() const { return m_dialogParent; }

    ExplorCommunityRepository &explorCommunityRepository();
    LoginRepository &loginRepository();

    CommunityFeedState &feed() { return *m_feed; }
    const CommunityFeedState &feed() const { return *m_feed; }
    CommunityTopicState &topic() { return *m_topic; }
    const CommunityTopicState &topic() const { return *m_topic; }
    CommunityPostState &post() { return *m_post; }
    const CommunityPostState &post() const { return *m_post; }
    CommunityNotificationsState &notifications() { return *m_notifications; }
    const CommunityNotificationsState &notifications() const { return *m_notifications; }
    CommunityComposerState &composer() { return *m_composer; }
    const CommunityComposerState &composer() const { return *m_composer; }
    CommunityEditState &edit() { return *m_edit; }
    const CommunityEditState &edit() const { return *m_edit; }

    // ---- The view shown ---------------------------------------------------------
    bool isFeedView() const { return m_isFeedView; }
    bool isTagView() const { return m_isTagView; }
    bool isPostView() const { return m_isPostView; }
    // Shows one view. Loads asked for in the previous view write nothing any
    // more (viewNumber() moves on).
    void switchView(bool feed, bool tag, bool post);
    quint64 viewNumber() const { return m_view; }

    // What the user reads when the latest load of what the topic or post
    // view lists could not be made (no answer, an unreadable one, or the
    // server's refusal): the topic's first page or a search, or the opened
    // post. Empty while it has not failed. A load-more that fails keeps its
    // list and says so in the list's footer instead.
    const QString &viewLoadFailure() const { return m_viewFailure; }
    void setViewLoadFailure(const QString &failure);
    // The error view's "Retry": that load again.
    void retryView();

    // The stored user id (read at the start and on opening a topic).
    const QString &currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(const QString &userId);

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
    // A ticket for that request, or an empty one while it is on its way.
    [[nodiscard]] RequestGate::Ticket enterSend(Send kind, qint64 id = 0);

    // ---- For the parts of the page ------------------------------------------------
    // Whether the page is still there (not destroyed, not removed).
    bool isShown() const;
    // Asks the screens to lay the page out again.
    void redraw();
    // An alert of a kind, with the refusal's text for a missing message.
    void alert(const std::optional<QString> &message, const QString &kind = QString());
    // The page a load-more asks for next, when `loaded` pages of `size`
    // were loaded and `removed` of their posts deleted since.
    static int nextPage(int loaded, int size, int removed);
    // Reloads what the topic view or the post view shows after a change.
    QCoro::Task<bool> reloadShownPosts();
    // After a send whose answer was lost (`failure` is the time-out's
    // sentence), the server may have done it: the posts shown (the feed, or
    // the topic or post open, with the post's comments) are loaded again.
    QCoro::Task<> reloadAfterLostSend(QString failure, qint64 postId = 0);

signals:
    // Lay the page out again.
    void changed();
    // An alert with one "OK" (showAlertDialog) of a kind: one of a kind is
    // shown at a time.
    void alertRequested(const QString &message, const QString &kind = QString());

private:
    static QString sendKey(Send kind, qint64 id);

    std::unique_ptr<ExplorCommunityRepository> m_explorCommunityRepository;
    std::unique_ptr<LoginRepository> m_loginRepository;
    std::unique_ptr<ExplorCommunityBloc> m_bloc;
    QPointer<QWidget> m_dialogParent;
    bool m_started = false;

    bool m_isFeedView = true;
    bool m_isTagView = false;
    bool m_isPostView = false;
    // Every view switch starts a new view; an answer asked for in an older
    // one is dropped.
    quint64 m_view = 0;
    QString m_viewFailure;
    QString m_currentUserId;
    RequestGate m_sending;

    // Last, so that they go first: their loads use what is above.
    std::unique_ptr<CommunityFeedState> m_feed;
    std::unique_ptr<CommunityTopicState> m_topic;
    std::unique_ptr<CommunityPostState> m_post;
    std::unique_ptr<CommunityNotificationsState> m_notifications;
    std::unique_ptr<CommunityComposerState> m_composer;
    std::unique_ptr<CommunityEditState> m_edit;
};
