#pragma once

// The community feed page: the feed view (header with search and the bell,
// the composer, the topic bar and the feed list with pull-to-refresh and
// load-more), the topic view (its header, composer and the topic's posts,
// loading more near the end) and the post view (one post with its
// comments). Exactly one shows at a time. Everything drawn comes from the
// page's ExplorCommunityPageState, and every control calls its flows. A view
// whose list (or post) could not be loaded shows the error view with "Retry"
// in its place.

#include "widgets/CoalescedCall.h"
#include "widgets/Loading.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class EditPostDialog;
class Error;
class ExplorCommunityPageState;
class FeedCard;
class FlowLayout;
class MaxLinesLabel;
class NotificationBell;
class PopupMenu;
class PostCard;
class PostComposer;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class RefreshLoadList;

class ExplorCommunityPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString pageTitle = QStringLiteral("Explore Community");
    // How close to the end of the topic list the next topic page loads.
    static constexpr int topicLoadDistance = 100;

    // Opens the page: its state starts loading at once.
    explicit ExplorCommunityPage(QWidget *parent = nullptr);
    ~ExplorCommunityPage() override;

    ExplorCommunityPageState &state() { return *m_state; }

    // Draws the page from the state now (it also does so on its own soon
    // after every change).
    void refresh();

    // Parts (tests and screenshots).
    QWidget *feedView() const { return m_feedView; }
    // The topic view's parts exist once a topic has been opened (null before).
    QWidget *topicView() const { return m_topicView; }
    QWidget *postView() const { return m_postView; }
    RefreshLoadList *feedList() const { return m_feedList; }
    RefreshLoadList *topicList() const { return m_topicList; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *searchButton() const { return m_searchButton; }
    QLineEdit *topicSearchField() const { return m_topicSearch; }
    QToolButton *topicSearchButton() const { return m_topicSearchButton; }
    NotificationBell *feedBell() const { return m_feedBell; }
    NotificationBell *topicBell() const { return m_topicBell; }
    PostComposer *feedComposer() const { return m_feedComposer; }
    PostComposer *topicComposer() const { return m_topicComposer; }
    QLabel *heading() const { return m_heading; }
    MaxLinesLabel *topicTitle() const { return m_topicTitle; }
    QWidget *topicBar() const { return m_topicBar; }
    QToolButton *topicBack() const { return m_topicBack; }
    QToolButton *postBack() const { return m_postBack; }
    Error *feedError() const { return m_feedError; }
    // The loading indicator, shown once the feed's own load has been on its
    // way for feedLoadingDelayMs with nothing listed.
    Loading *feedLoading() const { return m_feedLoading; }
    static constexpr int feedLoadingDelayMs = Loading::showDelayMs;
    Error *topicError() const { return m_topicError; }
    Error *postError() const { return m_postError; }
    PostCard *postCard() const { return m_postCard; }
    FeedCard *feedCard(int index) const;
    PostCard *topicCard(int index) const;
    EditPostDialog *editDialog() const;

private:
    QWidget *makeFeedView();
    QWidget *makeTopicView();
    // Builds the topic view the first time it is shown.
    void showTopicView();
    QWidget *makePostView();
    void refreshFeed();
    // Whether the feed's own load is on its way with nothing listed.
    bool feedWaits() const;
    void refreshTopic();
    void refreshPost();
    void showAlert(const QString &message, const QString &kind);
    void editDialogChanged(bool open);
    void watchMenu(PopupMenu *menu);
    void keyboardIntoPost();
    void keyboardBackFromPost();

    std::unique_ptr<ExplorCommunityPageState> m_state;
    CoalescedCall m_redraw;

    QWidget *m_feedView = nullptr;
    RefreshLoadList *m_feedList = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    NotificationBell *m_feedBell = nullptr;
    PostComposer *m_feedComposer = nullptr;
    QWidget *m_topicBar = nullptr;
    FlowLayout *m_chips = nullptr;
    QLabel *m_heading = nullptr;
    Error *m_feedError = nullptr;
    Loading *m_feedLoading = nullptr;
    QString m_feedShown;  // what the feed list was made from
    QStringList m_chipNames;
    bool m_inFeedFlow = false;

    QWidget *m_topicView = nullptr;
    RefreshLoadList *m_topicList = nullptr;
    QToolButton *m_topicBack = nullptr;
    MaxLinesLabel *m_topicTitle = nullptr;
    QLineEdit *m_topicSearch = nullptr;
    QToolButton *m_topicSearchButton = nullptr;
    NotificationBell *m_topicBell = nullptr;
    PostComposer *m_topicComposer = nullptr;
    Error *m_topicError = nullptr;
    QList<qint64> m_topicShown;

    QWidget *m_postView = nullptr;
    QScrollArea *m_postScroll = nullptr;
    QToolButton *m_postBack = nullptr;
    Error *m_postError = nullptr;
    PostCard *m_postCard = nullptr;
    qint64 m_postShown = -1;
    // The post view's opener: the feed card of m_returnPostId, or the bell.
    bool m_postOpen = false;
    bool m_keyboardToPost = false;
    qint64 m_returnPostId = 0;
    bool m_returnToBell = false;

    QPointer<PopupMenu> m_postMenu;
    QPointer<EditPostDialog> m_editDialog;
};
