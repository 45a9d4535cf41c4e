#pragma once

// The feed of the explore-community page without widgets: its pages (20
// posts each), the pull-down and the load-more, its search and the topic bar
// above it. A part of ExplorCommunityPageState, which composes it.

#include "model/explorcommunity/ResponseExplorCommunity.h"
#include "model/tag_model/TagList.h"
#include "widgets/RefreshController.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ExplorCommunityPageState;

class CommunityFeedState : public QObject
{
    Q_OBJECT
public:
    static constexpr int feedPageSize = 20;

    static inline const QString trendingHeading = QStringLiteral("Trending conversations:");
    static inline const QString searchHeading = QStringLiteral("Search:");

    explicit CommunityFeedState(ExplorCommunityPageState &page);

    // The feed list's gestures: the list starts them (and calls onRefresh()
    // or onLoadMore()); the state reports only how each ended.
    RefreshController &refreshController() { return m_refreshController; }

    TextEditingController searchController; // the feed's search field

    const std::vector<ExploreCommunityList> &postList() const { return m_postList; }
    const std::optional<std::vector<TagList>> &allTags() const { return m_allTags; }
    const QString &listHeading() const { return m_listHeading; }
    const QString &searchText() const { return m_searchText; }
    int feedPage() const { return m_feedPage; }
    bool hasMore() const { return m_hasMore; }
    bool showSearch() const { return m_showSearch; }

    // What the user reads when the latest load of the feed (its first page
    // or a search) could not be made; empty while it has not failed. A
    // pull-down or a load-more that fails keeps its list and says so in the
    // list's footer instead.
    const QString &feedLoadFailure() const { return m_feedFailure; }
    // Whether the feed's own load (the page's first, a search, a retry; not
    // a pull-down or a load-more) is on its way.
    bool isFeedLoading() const { return m_feedReplacing && m_feedOwnLoad == m_feedGeneration; }
    // The error view's "Retry": that load again; it also asks again for the
    // topics, the notification count and the notifications when their loads
    // failed.
    void retryFeed();
    // Loads page feedPage of the feed (with the search text) into postList.
    QCoro::Task<> fetchData();
    // Pull-down: the first page again (the search text stays).
    QCoro::Task<> onRefresh();
    // Pull-up: the page after feedPage, appended.
    QCoro::Task<> onLoadMore();
    // Every change of the feed's search field: the first page of the result.
    void textChange(const QString &text);
    // The topics of the topic bar (and of the feed composer).
    QCoro::Task<> fetchTagList();

    // The search icon: shows (empty) or hides (empty) the search field.
    void toggleSearch();
    // Hides the search field (a switch of views).
    void hideSearch() { m_showSearch = false; }
    // The next load starts from the first page (after a post).
    void restartPaging() { m_feedPage = 1; }
    // A deleted post leaves the list; the feed's later pages move up.
    void removePost(qint64 postId);

private:
    // What a refresh or a load-more does with its page.
    struct FeedCallbacks
    {
        bool appends = false; // a load-more: adds to the list it was asked for
        std::function<void(std::vector<ExploreCommunityList>)> onSuccess;
        std::function<void()> onError;
        std::function<void()> onDropped; // overtaken by a newer load
    };

    QCoro::Task<> fetchFeed(int page, std::optional<FeedCallbacks> callbacks);
    void redraw();

    ExplorCommunityPageState &m_page;
    RefreshController m_refreshController;

    std::vector<ExploreCommunityList> m_postList;
    std::optional<std::vector<TagList>> m_allTags;
    QString m_feedFailure;
    QString m_listHeading = trendingHeading;
    QString m_searchText;
    int m_feedPage = 1;
    bool m_hasMore = false;
    // Posts deleted from the loaded feed pages since the last page came.
    int m_feedRemoved = 0;
    bool m_showSearch = false;

    // Each load that replaces the list counts (a load that appends keeps the
    // number of the list it was asked for); an answer whose number is no
    // longer the current one is dropped.
    quint64 m_feedGeneration = 0;
    bool m_feedReplacing = false;
    quint64 m_feedOwnLoad = 0; // the generation of the feed's latest own load
    bool m_tagsFailed = false;
    bool m_loadMoreRunning = false;
};
