#pragma once

// The topic view of the explore-community page without widgets: the topic
// shown, its pages (10 posts each, loaded lazily after a pause), its search
// and the comment fields and emoji flags of its cards. The posts themselves
// and their comments are the post state's (CommunityPostState). A part of
// ExplorCommunityPageState, which composes it.

#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "widgets/RefreshController.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class ExplorCommunityPageState;

class CommunityTopicState : public QObject
{
    Q_OBJECT
public:
    static constexpr int topicPageSize = 10;
    static constexpr int topicLoadPauseMs = 1000;

    explicit CommunityTopicState(ExplorCommunityPageState &page);
    ~CommunityTopicState() override;

    // The pause before each lazy load of a topic page (tests shorten it).
    static void setTopicLoadPauseMs(int milliseconds);

    // The topic list's load-more: the list starts it (and calls
    // loadMoreTagPosts()); the state reports only how it ended.
    RefreshController &topicRefreshController() { return m_topicRefreshController; }

    TextEditingController tagSearchController; // the topic's search field
    // One comment field per topic card (made as the cards are built, see
    // commentController()).
    std::vector<std::unique_ptr<TextEditingController>> commentControllers;

    const QString &currentTag() const { return m_currentTag; }
    void setCurrentTag(const QString &tagName) { m_currentTag = tagName; }
    const QString &tagSearchText() const { return m_tagSearchText; }
    // The topic view's paging: the last page loaded and the page size.
    int tagFrom() const { return m_tagFrom; }
    int tagTo() const { return m_tagTo; }
    // Whether a further topic page may exist.
    bool tagHasMore() const { return m_tagHasMore; }
    bool showTagSearch() const { return m_showTagSearch; }
    const QList<bool> &tagEmojiShown() const { return m_tagEmojiShown; }

    // A chip of the topic bar: the topic view of `tagName`.
    QCoro::Task<> openTopic(QString tagName);
    // The topic view's back arrow.
    void backFromTopic();
    // The first page of a topic, appended to the posts shown.
    QCoro::Task<> featchtagCommentlist(QString tagName);
    // Every change of the topic's search field: the first page of the result
    // replaces the topic's posts and their comments.
    QCoro::Task<> textChangeTag(QString text);
    // The topic list nearing its end: after a pause, the next topic page.
    QCoro::Task<> loadMoreTagPosts();
    // Asks a topic page; replaces the posts shown (and empties their
    // comments) or appends to them. A load that fills the view (`fills`)
    // tells its failure (viewLoadFailure).
    QCoro::Task<bool> loadTopicPage(QString tagName, QString search, int page, int pageSize, bool replace,
                                    bool fills = false);
    // The topic's pages loaded so far, as one page, in place of the posts
    // shown.
    QCoro::Task<bool> reloadLoadedPages();

    // The search icon: shows (empty) or hides (empty) the search field.
    void toggleTagSearch();
    // The comment field and the emoji flag of topic card `index` (made when
    // missing, in index order).
    TextEditingController &commentController(int index);
    void toggleTagEmoji(int index);
    // "Send" or a chosen GIF of topic card `index`.
    QCoro::Task<> sendTopicComment(int index, QString gifUrl = {});

    // The cards' fields go (a switch of views).
    void clearTopicCards();
    // A switch of views: a load-more of the old view reports itself.
    void viewSwitched() { m_tagLoadMoreRunning = false; }
    // Posts deleted from the loaded topic pages.
    void postsRemoved(int count) { m_tagRemoved += count; }

private:
    void redraw();

    ExplorCommunityPageState &m_page;
    RefreshController m_topicRefreshController;

    QString m_currentTag;
    QString m_tagSearchText;
    int m_tagFrom = 1;
    int m_tagTo = topicPageSize;
    bool m_tagHasMore = false;
    bool m_tagLoadMoreRunning = false;
    int m_tagRemoved = 0; // posts deleted from the loaded topic pages
    bool m_showTagSearch = false;
    QList<bool> m_tagEmojiShown;
};
