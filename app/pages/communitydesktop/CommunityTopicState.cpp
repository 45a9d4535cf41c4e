/*
 * Drives the topic view of the explore-community page: openTopic resets the paging and the search
 * and then loads the first page, textChangeTag reloads from page one with the search text, and
 * loadMoreTagPosts waits out a pause and then appends the next page. All three go through
 * loadTopicPage, which drops its answer if the page's view number or the posts' generation changed
 * while it waited. A late answer therefore never lands in another view or in a list that was
 * replaced meanwhile. The posts live in the post state; this state keeps the paging counters, the
 * search text and, per card index, a comment field and an emoji flag that grow together. Each
 * change ends in the page's redraw.
 */
#include "pages/communitydesktop/CommunityTopicState.h"

#include "global/AliveGuard.h"
#include "global/LocalStorageService.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityRequests.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "repository/ExplorCommunityRepository.h"

#include <QCoroTimer>

#include <chrono>

namespace {

// One pause shared by every topic state in the program; setTopicLoadPauseMs changes it for all of
// them, and loadMoreTagPosts reads it afresh at each call.
int topicLoadPause = CommunityTopicState::topicLoadPauseMs;

} // namespace

// The page is the QObject parent, so the page deletes this state, and m_page stays valid for the
// state's whole life.
CommunityTopicState::CommunityTopicState(ExplorCommunityPageState &page)
    : QObject(&page)
    , m_page(page)
{
}

CommunityTopicState::~CommunityTopicState() = default;

void CommunityTopicState::setTopicLoadPauseMs(int milliseconds)
{
    topicLoadPause = milliseconds;
}

void CommunityTopicState::redraw()
{
    m_page.redraw();
}

QCoro::Task<> CommunityTopicState::openTopic(QString tagName)
{
    AliveGuard alive(this);
    // The user id is awaited first, and if the state was deleted during that wait nothing else is
    // touched.
    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    if (!alive)
        co_return;
    m_page.switchView(false, true, false);
    m_page.setCurrentUserId(userId.value_or(QString()));
    clearTopicCards();
    m_page.post().clearPosts();
    m_currentTag = tagName;
    m_page.composer().clearPickedImage();
    m_page.feed().hideSearch();
    // Every topic starts at its first page, unsearched.
    m_tagFrom = 1;
    m_tagTo = topicPageSize;
    m_tagHasMore = false;
    m_tagSearchText.clear();
    tagSearchController.clear();
    m_showTagSearch = false;
    redraw();
    // The list was just emptied, so the first page is appended rather than replacing anything.
    co_await featchtagCommentlist(tagName);
}

void CommunityTopicState::backFromTopic()
{
    m_page.switchView(true, false, false);
    clearTopicCards();
    m_page.post().clearComments();
    m_page.composer().clearPickedImage();
    m_page.composer().resetPreviewHeights();
    m_page.feed().hideSearch();
    m_currentTag.clear();
    // The topic composer closes and its prompt comes back for the next topic.
    m_page.composer().closeTagComposer();
    redraw();
}

QCoro::Task<bool> CommunityTopicState::loadTopicPage(QString tagName, QString search, int page, int pageSize,
                                                     bool replace, bool fills)
{
    AliveGuard alive(this);
    CommunityPostState &posts = m_page.post();
    const quint64 view = m_page.viewNumber();
    // A replacing load takes a new posts generation, so any append still waiting for its answer
    // finds the generation changed and drops that answer.
    const quint64 generation = replace ? posts.newPostsGeneration() : posts.postsGeneration();
    // Clearing an earlier failure first means the view stops showing an old error while this load
    // is on its way.
    if (fills) {
        m_page.setViewLoadFailure(QString());
        redraw();
    }
    const CommunityRequests::Loaded<ResponseExplorCommunityTag> loaded = co_await CommunityRequests::attemptLoad(
        "The topic did not load:",
        m_page.explorCommunityRepository().tagExplorCommunity(tagName, search, QString::number(pageSize),
                                                              QString::number(page)));
    // The answer is dropped if the state is gone, the view has switched, or another replacing load
    // has started since this one began.
    if (!alive || view != m_page.viewNumber() || generation != posts.postsGeneration())
        co_return false;
    const std::optional<ResponseExplorCommunityTag> &answer = loaded.answer;
    if (!answer) {
        if (fills) {
            m_page.setViewLoadFailure(loaded.failure);
            redraw();
        }
        co_return false;
    }
    std::vector<ExploreCommunityListTag> list =
        answer->exploreCommunityList.value_or(std::vector<ExploreCommunityListTag>());
    // A full page means another may follow. With pageSize 10, an answer of 10 posts sets the flag,
    // and an answer of 7 clears it.
    m_tagHasMore = list.size() >= std::size_t(pageSize);
    // The count of deleted posts restarts at zero with each answered load.
    m_tagRemoved = 0;
    // When more may exist, the list's no-more state is cleared, so a later load-more can start
    // again.
    if (m_tagHasMore)
        m_topicRefreshController.resetNoData();
    // The old posts are cleared only once the answer is in hand, so a failed or stale load leaves
    // them shown.
    if (replace) {
        posts.clearPosts();
        posts.clearComments();
        redraw();
    }
    posts.appendTopicPosts(std::move(list));
    co_return true;
}

QCoro::Task<bool> CommunityTopicState::reloadLoadedPages()
{
    // Example: after three pages of 10 (m_tagFrom 3, m_tagTo 10), this asks for page 1 with 30
    // posts, replacing the list and keeping the current search.
    return loadTopicPage(m_currentTag, m_tagSearchText, 1, m_tagFrom * m_tagTo, true);
}

QCoro::Task<> CommunityTopicState::featchtagCommentlist(QString tagName)
{
    // The first page of the topic; the list was emptied by the switch.
    const bool loaded = co_await loadTopicPage(tagName, QString(), 1, topicPageSize, false, true);
    // Any failure has already been shown through `fills`, so the result needs no handling here.
    Q_UNUSED(loaded);
}

QCoro::Task<> CommunityTopicState::textChangeTag(QString text)
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    m_tagSearchText = text;
    // m_tagFrom returns to 1 only when the search was answered, so a failed search keeps the old
    // paging.
    const bool loaded = co_await loadTopicPage(m_currentTag, text, 1, topicPageSize, true, true);
    if (loaded && alive)
        m_tagFrom = 1;
}

QCoro::Task<> CommunityTopicState::loadMoreTagPosts()
{
    AliveGuard alive(this);
    if (!m_page.isTagView() || !m_tagHasMore || m_tagLoadMoreRunning) {
        // Nothing to add now: the topic ends here, or its next page is on
        // its way (and reports itself).
        if (!m_tagLoadMoreRunning) {
            // Even when nothing loads, the controller is told how the request ended so that its
            // spinner stops: complete if more may come, else no data.
            if (m_tagHasMore)
                m_topicRefreshController.loadComplete();
            else
                m_topicRefreshController.loadNoData();
        }
        co_return;
    }
    // The flag keeps a second load-more from starting during the pause or the request.
    m_tagLoadMoreRunning = true;
    const quint64 view = m_page.viewNumber();
    const quint64 generation = m_page.post().postsGeneration();
    // During the pause the user may switch views or search; the view and generation captured
    // beforehand detect this, and the load is then abandoned and reported as complete.
    co_await QCoro::sleepFor(std::chrono::milliseconds(topicLoadPause));
    if (!alive)
        co_return;
    if (view == m_page.viewNumber() && generation == m_page.post().postsGeneration()) {
        const int page = ExplorCommunityPageState::nextPage(m_tagFrom, m_tagTo, m_tagRemoved);
        const bool loaded = co_await loadTopicPage(m_currentTag, m_tagSearchText, page, m_tagTo, false);
        if (!alive)
            co_return;
        // The paging advances only on a successful load in the same view.
        if (loaded && view == m_page.viewNumber())
            m_tagFrom = page;
        // A view that has changed reports complete; otherwise a failure shows the list's retry
        // footer, an end of the topic shows no data, and anything else reports complete.
        if (view != m_page.viewNumber())
            m_topicRefreshController.loadComplete();
        else if (!loaded)
            m_topicRefreshController.loadFailed();
        else if (!m_tagHasMore)
            m_topicRefreshController.loadNoData();
        else
            m_topicRefreshController.loadComplete();
    } else {
        m_topicRefreshController.loadComplete();
    }
    // A switch of views has reset the flag for the new view already.
    if (view == m_page.viewNumber())
        m_tagLoadMoreRunning = false;
    redraw();
}

void CommunityTopicState::toggleTagSearch()
{
    // Only the field is emptied: m_tagSearchText keeps the last search, and the page's search
    // button reloads the topic when a search was active.
    m_showTagSearch = !m_showTagSearch;
    tagSearchController.clear();
    redraw();
}

void CommunityTopicState::clearTopicCards()
{
    // Both lists are cleared together so that they stay aligned by card index.
    commentControllers.clear();
    m_tagEmojiShown.clear();
}

TextEditingController &CommunityTopicState::commentController(int index)
{
    // Both lists grow until the index exists: commentController(4) on empty lists makes five
    // fields and five false flags.
    while (int(commentControllers.size()) <= index) {
        commentControllers.push_back(std::make_unique<TextEditingController>());
        m_tagEmojiShown.append(false);
    }
    return *commentControllers[std::size_t(index)];
}

void CommunityTopicState::toggleTagEmoji(int index)
{
    // Called for its side effect, so the flag at `index` exists before it is flipped.
    commentController(index);
    m_tagEmojiShown[index] = !m_tagEmojiShown[index];
    redraw();
}

QCoro::Task<> CommunityTopicState::sendTopicComment(int index, QString gifUrl)
{
    const std::vector<ExploreCommunityListTag> &posts = m_page.post().tagPostList();
    // An index outside the loaded posts gives an already finished task, and nothing is sent.
    if (index < 0 || std::size_t(index) >= posts.size())
        return []() -> QCoro::Task<> { co_return; }();
    TextEditingController &field = commentController(index);
    // The emoji picker of that card closes as the comment is sent.
    m_tagEmojiShown[index] = false;
    redraw();
    const ExploreCommunityListTag &post = posts[std::size_t(index)];
    // A post without a uid or an id is sent with an empty uid or 0; the post state reads the text
    // from this card's field.
    return m_page.post().onclickaddComment(post.community_con_uid.value_or(QString()), &field,
                                           post.community_con_id.value_or(0), std::move(gifUrl));
}
