#include "pages/communitydesktop/CommunityFeedState.h"

#include "global/AliveGuard.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/CommunityRequests.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "repository/ExplorCommunityRepository.h"

#include <QSet>

#include <algorithm>


namespace {

// Adds the posts not shown yet to the feed (the server's pages move when
// posts come or go, so a page may repeat some).
void appendNewFeedPosts(std::vector<ExploreCommunityList> &shown, std::vector<ExploreCommunityList> posts)
{
    QSet<qint64> known;
    for (const ExploreCommunityList &post : shown)
        known.insert(post.community_con_id.value_or(0));
    for (ExploreCommunityList &post : posts)
        if (!known.contains(post.community_con_id.value_or(0)))
            shown.push_back(std::move(post));
}

} // namespace

CommunityFeedState::CommunityFeedState(ExplorCommunityPageState &page)
    : QObject(&page)
    , m_page(page)
{
}

void CommunityFeedState::redraw()
{
    m_page.redraw();
}

void CommunityFeedState::retryFeed()
{
    fetchData();
    // What failed beside the feed when the page opened comes with it: the
    // topic chips, the bell's count and its notifications.
    if (m_tagsFailed)
        fetchTagList();
    m_page.notifications().retryFailed();
}

QCoro::Task<> CommunityFeedState::fetchData()
{
    return fetchFeed(m_feedPage, std::nullopt);
}

QCoro::Task<> CommunityFeedState::fetchFeed(int page, std::optional<FeedCallbacks> callbacks)
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    // A load that replaces the list (no callbacks, or a refresh) overtakes
    // every older load; a load-more only appends to the list it was asked for.
    const bool appends = callbacks && callbacks->appends;
    const quint64 generation = appends ? m_feedGeneration : ++m_feedGeneration;
    if (!appends)
        m_feedReplacing = true;
    if (!callbacks)
        m_feedOwnLoad = generation;
    // The list's own load (not a gesture's) shows nothing while on its way.
    if (!callbacks)
        m_feedFailure.clear();
    redraw();
    const CommunityRequests::Loaded<ResponseExplorCommunity> loaded =
        co_await CommunityRequests::attemptLoad("The feed did not load:",
                             m_page.explorCommunityRepository().getExplorCommunity(
                                 m_searchText, QString::number(page), QString::number(feedPageSize)));
    if (!alive)
        co_return;
    if (generation != m_feedGeneration) {
        // Overtaken: the list this page was meant for has been replaced.
        if (callbacks && callbacks->onDropped)
            callbacks->onDropped();
        redraw();
        co_return;
    }
    if (!appends)
        m_feedReplacing = false;
    const std::optional<ResponseExplorCommunity> &answer = loaded.answer;
    if (!answer) {
        // A gesture says so in the list's footer and keeps the list; the
        // list's own load shows the error view in its place.
        if (callbacks && callbacks->onError)
            callbacks->onError();
        else if (!callbacks)
            m_feedFailure = loaded.failure;
        redraw();
        co_return;
    }
    if (!callbacks && !answer->exploreCommunityList) {
        redraw();
        co_return;
    }
    std::vector<ExploreCommunityList> list = answer->exploreCommunityList.value_or(std::vector<ExploreCommunityList>());
    if (!appends)
        m_feedFailure.clear();
    if (!callbacks) {
        m_hasMore = list.size() >= std::size_t(feedPageSize);
        m_postList = std::move(list);
        m_feedRemoved = 0;
        redraw();
    } else {
        m_listHeading = m_searchText.isEmpty() ? trendingHeading : searchHeading;
        callbacks->onSuccess(std::move(list));
    }
    redraw();
}

QCoro::Task<> CommunityFeedState::onRefresh()
{
    m_feedPage = 1;
    redraw();
    FeedCallbacks callbacks;
    callbacks.onSuccess = [this](std::vector<ExploreCommunityList> list) {
        m_hasMore = list.size() >= std::size_t(feedPageSize);
        m_postList = std::move(list);
        m_feedRemoved = 0;
        redraw();
        m_refreshController.refreshCompleted();
    };
    callbacks.onError = [this] { m_refreshController.refreshFailed(); };
    callbacks.onDropped = [this] { m_refreshController.refreshCompleted(); };
    return fetchFeed(1, std::move(callbacks));
}

QCoro::Task<> CommunityFeedState::onLoadMore()
{
    AliveGuard alive(this);
    if (!m_hasMore || m_loadMoreRunning || m_feedReplacing) {
        // Nothing to add now: the list already ends, or is being replaced.
        if (!m_hasMore)
            m_refreshController.loadNoData();
        else
            m_refreshController.loadComplete();
        co_return;
    }
    m_loadMoreRunning = true;
    const int page = ExplorCommunityPageState::nextPage(m_feedPage, feedPageSize, m_feedRemoved);
    FeedCallbacks callbacks;
    callbacks.appends = true;
    callbacks.onSuccess = [this, page](std::vector<ExploreCommunityList> list) {
        if (list.empty())
            m_refreshController.loadNoData();
        // Every post up to the end of this page is shown now.
        m_hasMore = list.size() >= std::size_t(feedPageSize);
        appendNewFeedPosts(m_postList, std::move(list));
        m_feedPage = page;
        m_feedRemoved = 0;
        redraw();
        m_refreshController.loadComplete();
    };
    callbacks.onError = [this] { m_refreshController.loadFailed(); };
    callbacks.onDropped = [this] { m_refreshController.loadComplete(); };
    co_await fetchFeed(page, std::move(callbacks));
    if (alive)
        m_loadMoreRunning = false;
}

void CommunityFeedState::textChange(const QString &text)
{
    if (!m_page.isShown())
        return;
    m_searchText = text;
    m_listHeading = text.isEmpty() ? trendingHeading : searchHeading;
    // A new search starts from its first page.
    m_feedPage = 1;
    redraw();
    fetchData();
}

QCoro::Task<> CommunityFeedState::fetchTagList()
{
    AliveGuard alive(this);
    const std::optional<ReponseTag> answer =
        co_await CommunityRequests::attempt("The topics did not load:", m_page.explorCommunityRepository().getExplorTagCommunity());
    if (!alive)
        co_return;
    m_tagsFailed = !answer || !CommunityRequests::answerSucceeded(*answer);
    if (!answer)
        co_return;
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer), CommunityRequests::alertKind::topics);
        co_return;
    }
    m_allTags = answer->tagList;
    redraw();
}

void CommunityFeedState::toggleSearch()
{
    m_showSearch = !m_showSearch;
    searchController.clear();
    if (!m_showSearch)
        m_listHeading = trendingHeading;
    redraw();
}

void CommunityFeedState::removePost(qint64 postId)
{
    m_feedRemoved += int(std::erase_if(m_postList, [postId](const ExploreCommunityList &shown) {
        return shown.community_con_id == postId;
    }));
}
