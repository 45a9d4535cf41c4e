#include "pages/communitydesktop/ExplorCommunityPageState.h"

#include "bloc/ExplorCommunityBloc.h"
#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/DebugConsole.h"
#include "global/Diagnostics.h"
#include "global/LocalStorageService.h"
#include "global/RequestTime.h"
#include "global/TimeUuid.h"
#include "model/RequestSaveDelete.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/PostPictureFiles.h"
#include "pages/communitydesktop/PostPictureSizes.h"
#include "platform/FileDialogs.h"
#include "platform/api/NativeToastPlugin.h"
#include "repository/CommonIssueRepository.h"
#include "repository/ExplorCommunityRepository.h"
#include "repository/LoginRepository.h"

#include <QCoroTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>

namespace {

int topicLoadPause = ExplorCommunityPageState::topicLoadPauseMs;

// The kinds of the page's alerts for what loads or is sent many at a time:
// one alert of each kind is shown at a time. A topic's posts ask for their
// comments together, and a server that refuses each of them with a message
// of its own (a reference number) would stack an alert per post.
namespace feedAlert {
const QString comments = QStringLiteral("feed: comments");
const QString topics = QStringLiteral("feed: topics");
const QString notificationCount = QStringLiteral("feed: notification count");
const QString notifications = QStringLiteral("feed: notifications");
const QString notificationsSeen = QStringLiteral("feed: notifications seen");
const QString marks = QStringLiteral("feed: marks");
} // namespace feedAlert

// (A failure of the REST client says what happened in what(); a parse
// error may quote a piece of the answer, which is masked.)
void logFailure(const char *what, const std::exception &error)
{
    qCDebug(lcDebugConsole).noquote() << QString::fromLatin1(what) << Diagnostics::maskedText(QString::fromUtf8(error.what()));
}

// Awaits a request; a failure is written to the debug console and gives none
// (and, when asked for, the sentence that tells the user).
template <typename Answer>
QCoro::Task<std::optional<Answer>> attempt(const char *what, QCoro::Task<Answer> request,
                                           QString *failure = nullptr)
{
    try {
        co_return co_await std::move(request);
    } catch (const std::exception &error) {
        logFailure(what, error);
        if (failure)
            *failure = FailureMessage::forUser(std::current_exception());
    }
    co_return std::nullopt;
}

// Awaits a load: the answer when the server said yes (code 1), else the
// failure's text for the user, a refusal included (RefusedAnswer.h); a
// failure is written to the debug console.
template <typename Answer>
struct Loaded
{
    std::optional<Answer> answer;
    QString failure;
};

template <typename Answer>
QCoro::Task<Loaded<Answer>> attemptLoad(const char *what, QCoro::Task<Answer> request)
{
    Loaded<Answer> loaded;
    try {
        loaded.answer = requireAnswered(co_await std::move(request));
    } catch (const std::exception &error) {
        logFailure(what, error);
        loaded.failure = FailureMessage::forUser(std::current_exception());
    }
    co_return loaded;
}

template <typename Answer>
bool answerSucceeded(const Answer &answer)
{
    return isAnswered(answer);
}

template <typename Answer>
std::optional<QString> messageOf(const Answer &answer)
{
    return answer.meta ? answer.meta->message : std::nullopt;
}

// Adds the posts not shown yet to a list (the server's pages move when
// posts come or go, so a page may repeat some).
template <typename Post>
void appendNew(std::vector<Post> &shown, std::vector<Post> posts)
{
    QSet<qint64> known;
    for (const Post &post : shown)
        known.insert(post.community_con_id.value_or(0));
    for (Post &post : posts)
        if (!known.contains(post.community_con_id.value_or(0)))
            shown.push_back(std::move(post));
}

} // namespace

ExplorCommunityPageState::ExplorCommunityPageState(QObject *parent)
    : QObject(parent)
    , m_sending([this] { redraw(); })
{
    // The post view's comment field and its emoji flag.
    postCommentControllers.push_back(std::make_unique<TextEditingController>());
    m_postEmojiShown.append(false);
}

ExplorCommunityPageState::~ExplorCommunityPageState() = default;

void ExplorCommunityPageState::setTopicLoadPauseMs(int milliseconds)
{
    topicLoadPause = milliseconds;
}

void ExplorCommunityPageState::setDialogParent(QWidget *parent)
{
    m_dialogParent = parent;
}

ExplorCommunityRepository &ExplorCommunityPageState::explorCommunityRepository()
{
    if (!m_explorCommunityRepository)
        m_explorCommunityRepository = std::make_unique<ExplorCommunityRepository>();
    return *m_explorCommunityRepository;
}

LoginRepository &ExplorCommunityPageState::loginRepository()
{
    if (!m_loginRepository)
        m_loginRepository = std::make_unique<LoginRepository>();
    return *m_loginRepository;
}

bool ExplorCommunityPageState::isShown() const
{
    return AliveGuard(this).isAlive();
}

void ExplorCommunityPageState::redraw()
{
    if (isShown())
        emit changed();
}

void ExplorCommunityPageState::alert(const std::optional<QString> &message, const QString &kind)
{
    if (isShown())
        emit alertRequested(RefusedAnswer(message).toString(), kind);
}

template <typename Answer>
bool ExplorCommunityPageState::taken(const std::optional<Answer> &answer, const QString &failure)
{
    if (!answer)
        alert(failure);
    else if (!answerSucceeded(*answer))
        alert(messageOf(*answer));
    return answer && answerSucceeded(*answer);
}

void ExplorCommunityPageState::toast(const QString &text)
{
    if (const auto toasts = PluginRegistry::instance().get<NativeToastPlugin>())
        toasts->showToast(text);
}

void ExplorCommunityPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    // The bloc's one request goes out; nobody listens to its states.
    m_bloc = std::make_unique<ExplorCommunityBloc>(QStringLiteral("1"), QString::number(feedPageSize));
    QTimer::singleShot(startDelayMs, this, [this] { fetchData(); });
    fetchTagList();
    featchNotificationCount();
    fetchNotification();
    [](ExplorCommunityPageState *state) -> QCoro::Task<> {
        AliveGuard alive(state);
        const std::optional<QString> userId = co_await LocalStorageService::getUserId();
        if (alive && userId) {
            state->m_currentUserId = *userId;
            state->redraw();
        }
    }(this);
}

// ---- Feed -------------------------------------------------------------------

void ExplorCommunityPageState::retryFeed()
{
    fetchData();
    // What failed beside the feed when the page opened comes with it: the
    // topic chips, the bell's count and its notifications.
    if (m_tagsFailed)
        fetchTagList();
    if (m_notificationCountFailed)
        featchNotificationCount();
    if (m_notificationsFailed)
        fetchNotification();
}

void ExplorCommunityPageState::retryView()
{
    if (m_isTagView)
        textChangeTag(m_tagSearchText);
    else if (m_isPostView && m_openedPostId)
        featchtagComment(QString::number(m_openedPostId));
}

QCoro::Task<> ExplorCommunityPageState::fetchData()
{
    return fetchFeed(m_feedPage, std::nullopt);
}

QCoro::Task<> ExplorCommunityPageState::fetchFeed(int page, std::optional<FeedCallbacks> callbacks)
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
    const Loaded<ResponseExplorCommunity> loaded =
        co_await attemptLoad("The feed did not load:",
                             explorCommunityRepository().getExplorCommunity(m_searchText, QString::number(page),
                                                                            QString::number(feedPageSize)));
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

QCoro::Task<> ExplorCommunityPageState::onRefresh()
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

QCoro::Task<> ExplorCommunityPageState::onLoadMore()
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
    const int page = nextPage(m_feedPage, feedPageSize, m_feedRemoved);
    FeedCallbacks callbacks;
    callbacks.appends = true;
    callbacks.onSuccess = [this, page](std::vector<ExploreCommunityList> list) {
        if (list.empty())
            m_refreshController.loadNoData();
        // Every post up to the end of this page is shown now.
        m_hasMore = list.size() >= std::size_t(feedPageSize);
        appendNew(m_postList, std::move(list));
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

void ExplorCommunityPageState::textChange(const QString &text)
{
    if (!isShown())
        return;
    m_searchText = text;
    m_listHeading = text.isEmpty() ? trendingHeading : searchHeading;
    // A new search starts from its first page.
    m_feedPage = 1;
    redraw();
    fetchData();
}

// ---- Topic and post views ---------------------------------------------------

void ExplorCommunityPageState::appendTopicPosts(std::vector<ExploreCommunityListTag> posts)
{
    for (ExploreCommunityListTag &post : posts) {
        const qint64 id = post.community_con_id.value_or(0);
        // A page that moved up after a delete repeats posts shown already.
        if (findTagPost(id))
            continue;
        m_tagPostList.push_back(std::move(post));
        featchInnerComment(id);
        redraw();
    }
}

QCoro::Task<bool> ExplorCommunityPageState::loadTopicPage(QString tagName, QString search, int page, int pageSize,
                                                          bool replace, bool fills)
{
    AliveGuard alive(this);
    const quint64 view = m_view;
    const quint64 generation = replace ? ++m_tagGeneration : m_tagGeneration;
    if (fills) {
        m_viewFailure.clear();
        redraw();
    }
    const Loaded<ResponseExplorCommunityTag> loaded =
        co_await attemptLoad("The topic did not load:",
                             explorCommunityRepository().tagExplorCommunity(tagName, search, QString::number(pageSize),
                                                                            QString::number(page)));
    if (!alive || view != m_view || generation != m_tagGeneration)
        co_return false;
    const std::optional<ResponseExplorCommunityTag> &answer = loaded.answer;
    if (!answer) {
        if (fills) {
            m_viewFailure = loaded.failure;
            redraw();
        }
        co_return false;
    }
    std::vector<ExploreCommunityListTag> posts =
        answer->exploreCommunityList.value_or(std::vector<ExploreCommunityListTag>());
    m_tagHasMore = posts.size() >= std::size_t(pageSize);
    m_tagRemoved = 0;
    if (m_tagHasMore)
        m_topicRefreshController.resetNoData();
    if (replace) {
        m_tagPostList.clear();
        m_commentList.clear();
        m_openedThreads.clear();
        ++m_commentGeneration;
        redraw();
    }
    appendTopicPosts(std::move(posts));
    co_return true;
}

QCoro::Task<> ExplorCommunityPageState::featchtagCommentlist(QString tagName)
{
    // The first page of the topic; the list was emptied by the switch.
    const bool loaded = co_await loadTopicPage(tagName, QString(), 1, topicPageSize, false, true);
    Q_UNUSED(loaded);
}

QCoro::Task<> ExplorCommunityPageState::textChangeTag(QString text)
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    m_tagSearchText = text;
    const bool loaded = co_await loadTopicPage(m_currentTag, text, 1, topicPageSize, true, true);
    if (loaded && alive)
        m_tagFrom = 1;
}

QCoro::Task<> ExplorCommunityPageState::loadMoreTagPosts()
{
    AliveGuard alive(this);
    if (!m_isTagView || !m_tagHasMore || m_tagLoadMoreRunning) {
        // Nothing to add now: the topic ends here, or its next page is on
        // its way (and reports itself).
        if (!m_tagLoadMoreRunning) {
            if (m_tagHasMore)
                m_topicRefreshController.loadComplete();
            else
                m_topicRefreshController.loadNoData();
        }
        co_return;
    }
    m_tagLoadMoreRunning = true;
    const quint64 view = m_view;
    const quint64 generation = m_tagGeneration;
    co_await QCoro::sleepFor(std::chrono::milliseconds(topicLoadPause));
    if (!alive)
        co_return;
    if (view == m_view && generation == m_tagGeneration) {
        const int page = nextPage(m_tagFrom, m_tagTo, m_tagRemoved);
        const bool loaded = co_await loadTopicPage(m_currentTag, m_tagSearchText, page, m_tagTo, false);
        if (!alive)
            co_return;
        if (loaded && view == m_view)
            m_tagFrom = page;
        if (view != m_view)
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
    if (view == m_view)
        m_tagLoadMoreRunning = false;
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::featchtagComment(QString postId)
{
    AliveGuard alive(this);
    const quint64 view = m_view;
    const quint64 generation = ++m_tagGeneration;
    m_viewFailure.clear();
    m_openedPostId = postId.toLongLong();
    redraw();
    const Loaded<ResponseViewTag> loaded =
        co_await attemptLoad("The post did not load:", explorCommunityRepository().tagViewExplorCommunity(postId));
    if (!alive || view != m_view || generation != m_tagGeneration)
        co_return;
    const std::optional<ResponseViewTag> &answer = loaded.answer;
    if (!answer) {
        m_viewFailure = loaded.failure;
        redraw();
        co_return;
    }
    std::vector<ExploreCommunityListTag> posts =
        answer->exploreCommunityList.value_or(std::vector<ExploreCommunityListTag>());
    if (posts.empty())
        co_return;
    const QString uid = posts.front().community_con_uid.value_or(QString());
    const qint64 id = posts.front().community_con_id.value_or(0);
    appendTopicPosts(std::move(posts));
    CommunityAssistant::instance().addZelquinComment(uid, id);
}

QCoro::Task<bool> ExplorCommunityPageState::reloadShownPosts()
{
    if (m_isPostView && !m_tagPostList.empty()) {
        // The post view stays on its post: the post is read again.
        AliveGuard alive(this);
        const quint64 view = m_view;
        const qint64 id = m_tagPostList.front().community_con_id.value_or(0);
        const std::optional<ResponseViewTag> answer =
            co_await attempt("The post did not reload:",
                             explorCommunityRepository().tagViewExplorCommunity(QString::number(id)));
        if (!alive || view != m_view || !answer || !answerSucceeded(*answer) || !answer->exploreCommunityList
            || answer->exploreCommunityList->empty())
            co_return false;
        if (ExploreCommunityListTag *shown = findTagPost(id)) {
            *shown = answer->exploreCommunityList->front();
            redraw();
        }
        co_return true;
    }
    if (!m_isTagView)
        co_return false;
    // The topic's pages loaded so far, as one page.
    co_return co_await loadTopicPage(m_currentTag, m_tagSearchText, 1, m_tagFrom * m_tagTo, true);
}

QCoro::Task<> ExplorCommunityPageState::reloadAfterLostSend(QString failure, qint64 postId)
{
    if (failure != FailureMessage::noAnswer())
        co_return;
    AliveGuard alive(this);
    if (m_isTagView || m_isPostView) {
        co_await reloadShownPosts();
        if (!alive || postId == 0)
            co_return;
        if (const ExploreCommunityListTag *post = findTagPost(postId))
            co_await featchInnerCommentMore(postId, post->countComment.value_or(0));
    } else {
        co_await fetchData();
    }
}

// ---- Comments, topics, notifications ---------------------------------------

QCoro::Task<> ExplorCommunityPageState::featchInnerComment(qint64 postId)
{
    AliveGuard alive(this);
    const quint64 view = m_view;
    const quint64 generation = m_commentGeneration;
    const quint64 thread = m_threadGenerations.value(postId);
    const std::optional<ResponseInnerComment> answer =
        co_await attempt("The comments did not load:",
                         explorCommunityRepository().tagInnerComment(QString::number(postId)));
    // The post's whole thread may have come meanwhile: it holds these two.
    if (!alive || !answer || view != m_view || generation != m_commentGeneration
        || thread != m_threadGenerations.value(postId))
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer), feedAlert::comments);
        co_return;
    }
    if (!answer->view_commentOfComment)
        co_return;
    const auto &comments = *answer->view_commentOfComment;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, comments.size()); ++i) {
        m_commentList.push_back(comments[i]);
        redraw();
    }
}

QCoro::Task<> ExplorCommunityPageState::featchInnerCommentMore(qint64 postId, qint64 commentCount)
{
    AliveGuard alive(this);
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Comment count:") << commentCount;
    const quint64 view = m_view;
    const quint64 generation = m_commentGeneration;
    // The whole thread replaces this post's comments only: the other posts'
    // cards keep theirs, and an older answer for this post is dropped.
    const quint64 thread = ++m_threadGenerations[postId];
    const std::optional<ResponseInnerComment> answer =
        co_await attempt("The comments did not load:",
                         explorCommunityRepository().tagInnerComment(QString::number(postId)));
    if (!alive || !answer || view != m_view || generation != m_commentGeneration
        || thread != m_threadGenerations.value(postId))
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer), feedAlert::comments);
        co_return;
    }
    std::erase_if(m_commentList, [postId](const ViewCommentOfComment &comment) {
        return comment.community_con_id.value_or(0) == postId;
    });
    qint64 loaded = 0;
    for (ViewCommentOfComment comment : answer->view_commentOfComment.value_or(std::vector<ViewCommentOfComment>())) {
        if (!comment.community_con_id)
            comment.community_con_id = postId;
        m_commentList.push_back(std::move(comment));
        ++loaded;
    }
    // The whole thread is the post's count from now on: the count that the
    // post came with misses the comments written since, the assistant's
    // reply that opening the post asked for among them.
    if (ExploreCommunityListTag *post = findTagPost(postId))
        post->countComment = loaded;
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::fetchTagList()
{
    AliveGuard alive(this);
    const std::optional<ReponseTag> answer =
        co_await attempt("The topics did not load:", explorCommunityRepository().getExplorTagCommunity());
    if (!alive)
        co_return;
    m_tagsFailed = !answer || !answerSucceeded(*answer);
    if (!answer)
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer), feedAlert::topics);
        co_return;
    }
    m_allTags = answer->tagList;
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::featchNotificationCount()
{
    AliveGuard alive(this);
    const std::optional<ResponseNotificationCount> answer =
        co_await attempt("The notification count did not load:", explorCommunityRepository().getNotificationCount());
    if (!alive)
        co_return;
    m_notificationCountFailed = !answer || !answerSucceeded(*answer);
    if (!answer)
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer), feedAlert::notificationCount);
        co_return;
    }
    m_notificationCount = answer->notificationCount ? QString::number(*answer->notificationCount) : QString();
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::fetchNotification()
{
    AliveGuard alive(this);
    const std::optional<ResponseNotification> answer =
        co_await attempt("The notifications did not load:", explorCommunityRepository().getNotificationList());
    if (!alive)
        co_return;
    m_notificationsFailed = !answer || !answerSucceeded(*answer);
    if (!answer)
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer), feedAlert::notifications);
        co_return;
    }
    m_notificationList =
        answer->notificationExploreCommunity.value_or(std::vector<NotificationExploreCommunity>());
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::onclickSelect()
{
    AliveGuard alive(this);
    const std::optional<ResponseSetCount> answer =
        co_await attempt("The notifications were not marked seen:", explorCommunityRepository().setNotificationCount());
    if (!alive || !answer)
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer), feedAlert::notificationsSeen);
        co_return;
    }
    m_notificationCount.clear();
    redraw();
}

// ---- Switching views and controls ------------------------------------------

void ExplorCommunityPageState::switchView(bool feed, bool tag, bool post)
{
    m_isFeedView = feed;
    m_isTagView = tag;
    m_isPostView = post;
    // Loads asked for in the previous view write nothing any more.
    ++m_view;
    m_viewFailure.clear();
    m_tagLoadMoreRunning = false;
}

void ExplorCommunityPageState::clearTopicCards()
{
    commentControllers.clear();
    m_tagEmojiShown.clear();
}

void ExplorCommunityPageState::clearPickedImage()
{
    m_pickedImage.reset();
}

QCoro::Task<> ExplorCommunityPageState::openTopic(QString tagName)
{
    AliveGuard alive(this);
    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    if (!alive)
        co_return;
    switchView(false, true, false);
    m_currentUserId = userId.value_or(QString());
    clearTopicCards();
    m_tagPostList.clear();
    m_currentTag = tagName;
    clearPickedImage();
    m_showSearch = false;
    // Every topic starts at its first page, unsearched.
    m_tagFrom = 1;
    m_tagTo = topicPageSize;
    m_tagHasMore = false;
    m_tagSearchText.clear();
    tagSearchController.clear();
    m_showTagSearch = false;
    redraw();
    co_await featchtagCommentlist(tagName);
}

void ExplorCommunityPageState::openPost(const ExploreCommunityList &post)
{
    switchView(false, false, true);
    m_postFromNotification = false;
    m_maxheight = PostPictureSizes::defaultMaxHeight;
    m_maxheightView = PostPictureSizes::defaultMaxHeight;
    clearPickedImage();
    m_currentTag = post.tag_name.value_or(QString());
    m_showSearch = false;
    m_tagPostList.clear();
    redraw();
    featchtagComment(QString::number(post.community_con_id.value_or(0)));
}

bool ExplorCommunityPageState::openNotification(const NotificationExploreCommunity &notification)
{
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Notification is a comment:")
                       << (notification.is_activity_commented.value_or(false) ? "true" : "false");
    if (notification.is_activity_commented != true)
        return false;
    emit notificationMenuCloseRequested();
    switchView(false, false, true);
    m_postFromNotification = true;
    m_tagPostList.clear();
    m_currentTag = notification.tag_name.value_or(QString());
    m_showSearch = false;
    redraw();
    featchtagComment(QString::number(notification.community_con_id.value_or(0)));
    return true;
}

void ExplorCommunityPageState::backFromTopic()
{
    switchView(true, false, false);
    clearTopicCards();
    m_commentList.clear();
    m_openedThreads.clear();
    ++m_commentGeneration;
    clearPickedImage();
    m_maxheight = PostPictureSizes::defaultMaxHeight;
    m_maxheightView = PostPictureSizes::defaultMaxHeight;
    m_showSearch = false;
    m_currentTag.clear();
    // The topic composer closes and its prompt comes back for the next topic.
    m_showTagComposer = false;
    m_showTagStartField = true;
    redraw();
}

void ExplorCommunityPageState::backFromPost()
{
    switchView(true, false, false);
    clearTopicCards();
    m_commentList.clear();
    m_openedThreads.clear();
    ++m_commentGeneration;
    clearPickedImage();
    m_showSearch = false;
    m_currentTag.clear();
    redraw();
}

void ExplorCommunityPageState::toggleSearch()
{
    m_showSearch = !m_showSearch;
    searchController.clear();
    if (!m_showSearch)
        m_listHeading = trendingHeading;
    redraw();
}

void ExplorCommunityPageState::toggleTagSearch()
{
    m_showTagSearch = !m_showTagSearch;
    tagSearchController.clear();
    redraw();
}

void ExplorCommunityPageState::openComposer()
{
    m_showStartField = false;
    m_showComposer = true;
    redraw();
}

void ExplorCommunityPageState::cancelComposer()
{
    m_showStartField = true;
    m_showComposer = false;
    m_maxheight = PostPictureSizes::defaultMaxHeight;
    m_maxheightView = PostPictureSizes::defaultMaxHeight;
    clearPickedImage();
    titleController.clear();
    contentController.clear();
    redraw();
}

void ExplorCommunityPageState::openTagComposer()
{
    m_showTagStartField = false;
    m_showTagComposer = true;
    redraw();
}

void ExplorCommunityPageState::cancelTagComposer()
{
    m_showTagStartField = true;
    m_showTagComposer = false;
    tagTitleController.clear();
    tagContentController.clear();
    redraw();
}

void ExplorCommunityPageState::setSelectedTag(const TagList &tag)
{
    m_selectedTag = tag;
    redraw();
}

std::optional<TagList> ExplorCommunityPageState::composerTag() const
{
    if (m_selectedTag)
        return m_selectedTag;
    if (m_allTags && !m_allTags->empty())
        return m_allTags->front();
    return std::nullopt;
}

std::vector<ViewCommentOfComment> ExplorCommunityPageState::commentsOf(qint64 postId) const
{
    std::vector<ViewCommentOfComment> comments;
    for (const ViewCommentOfComment &comment : m_commentList)
        if (comment.community_con_id == postId)
            comments.push_back(comment);
    return comments;
}

TextEditingController &ExplorCommunityPageState::commentController(int index)
{
    while (int(commentControllers.size()) <= index) {
        commentControllers.push_back(std::make_unique<TextEditingController>());
        m_tagEmojiShown.append(false);
    }
    return *commentControllers[std::size_t(index)];
}

void ExplorCommunityPageState::toggleTagEmoji(int index)
{
    commentController(index);
    m_tagEmojiShown[index] = !m_tagEmojiShown[index];
    redraw();
}

void ExplorCommunityPageState::togglePostEmoji()
{
    if (m_postEmojiShown.isEmpty())
        return;
    m_postEmojiShown[0] = !m_postEmojiShown[0];
    redraw();
}

const QString &ExplorCommunityPageState::previousCommentsText(qint64 postId) const
{
    return m_openedThreads.contains(postId) ? usedPreviousCommentsText : initialPreviousCommentsText;
}

QCoro::Task<> ExplorCommunityPageState::showAllComments(qint64 postId, qint64 commentCount)
{
    m_openedThreads.insert(postId);
    redraw();
    return featchInnerCommentMore(postId, commentCount);
}

void ExplorCommunityPageState::toggleShowFullComments()
{
    m_showFullComments = !m_showFullComments;
    redraw();
}

QString ExplorCommunityPageState::sendKey(Send kind, qint64 id)
{
    return QString::number(int(kind)) + u':' + QString::number(id);
}

bool ExplorCommunityPageState::isSending(Send kind, qint64 id) const
{
    return m_sending.isBusy(sendKey(kind, id));
}

int ExplorCommunityPageState::nextPage(int loaded, int size, int removed)
{
    // The first post not shown yet stood at index loaded * size; the
    // deletes moved it up by `removed`.
    const int next = std::max(0, loaded * size - removed);
    return next / size + 1;
}

bool ExplorCommunityPageState::isReactionPending(const ExploreCommunityListTag &post) const
{
    const qint64 id = post.community_con_id.value_or(0);
    return isSending(Send::Hug, id) || isSending(Send::Helpful, id);
}

bool ExplorCommunityPageState::isReactionPending(const ViewCommentOfComment &comment) const
{
    const qint64 id = comment.conversation_comments_id.value_or(0);
    return isSending(Send::CommentHug, id) || isSending(Send::CommentHelpful, id);
}

ExploreCommunityListTag *ExplorCommunityPageState::findTagPost(qint64 postId)
{
    for (ExploreCommunityListTag &post : m_tagPostList)
        if (post.community_con_id == postId)
            return &post;
    return nullptr;
}

// ---- Posting, editing, deleting --------------------------------------------

QCoro::Task<> ExplorCommunityPageState::onClickAddExplorCommunity()
{
    return addPost(false);
}

QCoro::Task<> ExplorCommunityPageState::onClickAddExplorCommunityTag()
{
    return addPost(true);
}

QCoro::Task<> ExplorCommunityPageState::addPost(bool fromTopic)
{
    RequestGate::Ticket ticket = m_sending.enter(sendKey(fromTopic ? Send::TopicPost : Send::Post, 0));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    const QDateTime now = Clock::now();
    TextEditingController &title = fromTopic ? tagTitleController : titleController;
    TextEditingController &content = fromTopic ? tagContentController : contentController;
    if (title.text().isEmpty()) {
        alert(titleRequiredText);
        co_return;
    }
    if (content.text().isEmpty()) {
        alert(contentRequiredText);
        co_return;
    }
    if (!userId)
        co_return;
    QString topic;
    if (fromTopic) {
        topic = m_currentTag;
    } else if (const std::optional<TagList> tag = composerTag()) {
        topic = tag->tag_name.value_or(QString());
    } else {
        co_return; // no topic is loaded
    }

    // Not sent: the composer keeps its texts and the picture, and says so.
    QString failure;
    QString pictureName;
    if (m_pickedImage) {
        const std::optional<ResponseGetUser> upload = co_await attempt(
            "The picture was not uploaded:", loginRepository().EditProfile(*m_pickedImage), &failure);
        if (!alive)
            co_return;
        if (!upload) {
            alert(failure);
            co_return;
        }
        const bool stored = answerSucceeded(*upload) && upload->userprofile && upload->userprofile->photo_url
            && !upload->userprofile->photo_url->isEmpty();
        if (!stored) {
            alert(messageOf(*upload));
            co_return;
        }
        pictureName = *upload->userprofile->photo_url;
    }

    RequestaddExplorCommunity request;
    request.user_id = *userId;
    request.created_by = *userId;
    request.community_con_date = RequestTime::utcText(now);
    request.created_date = request.community_con_date;
    request.community_con_uid = TimeUuid::generate();
    request.community_con_title = title.text();
    request.community_con_content = content.text();
    request.community_con_img_post = pictureName;
    request.tag_name = topic;
    const std::optional<ResponseExplorCommunity> answer = co_await attempt(
        "The post was not sent:", explorCommunityRepository().addCommentExplorCommunity(request), &failure);
    if (!answer) {
        if (alive) {
            alert(failure);
            co_await reloadAfterLostSend(failure);
        }
        co_return;
    }
    if (answerSucceeded(*answer))
        CommunityAssistant::instance().addZelquinDirect(*request.community_con_uid, *request.community_con_content);
    if (!alive)
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer));
        co_return;
    }
    // The composer closes: the reload below is no send of its own.
    ticket.release();
    // The picture went with this post; the next post starts without one.
    clearPickedImage();
    m_widthNew = 0.0;
    m_heightNew = 0.0;
    m_maxheight = PostPictureSizes::defaultMaxHeight;
    m_maxheightView = PostPictureSizes::defaultMaxHeight;
    if (fromTopic) {
        m_showTagStartField = true;
        m_showTagComposer = false;
        tagConversationController.clear();
        tagTitleController.clear();
        tagContentController.clear();
        redraw();
        co_await reloadShownPosts();
    } else {
        contentController.clear();
        titleController.clear();
        m_showStartField = true;
        m_showComposer = false;
        m_feedPage = 1;
        redraw();
        co_await fetchData();
    }
}

QCoro::Task<> ExplorCommunityPageState::pickFiles()
{
    AliveGuard alive(this);
    if (alive) {
        m_pickedPaths.reset();
        redraw();
    }
    std::optional<QString> path;
    try {
        path = co_await FileDialogs::instance().openFile(m_dialogParent, QString(), QString(), QString());
    } catch (const std::exception &error) {
        logFailure("Unsupported operation", error);
        co_return;
    }
    if (!path || !alive)
        co_return;
    m_pickedPaths = QStringList{*path};
    redraw();
    const std::optional<PostPictureFiles::PickedFile> picked = co_await PostPictureFiles::readPicked(*path);
    if (!alive)
        co_return;
    if (!picked) {
        alert(PostPictureFiles::unusablePictureText);
        co_return;
    }
    m_imageSize = PostPictureSizes::getFileSizeString(picked->bytes);
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Picked picture size:") << *m_imageSize;
    if (picked->bytes >= PostPictureSizes::maxFileBytes) {
        m_maxheight = PostPictureSizes::defaultMaxHeight;
        m_maxheightView = PostPictureSizes::defaultMaxHeight;
        alert(pictureTooLargeText);
        redraw();
        co_return;
    }
    const PostPictureSizes::Preview preview = PostPictureSizes::preview(picked->size.width(), picked->size.height());
    m_widthNew = preview.width;
    m_heightNew = preview.height;
    m_maxheight = preview.maxHeight;
    m_maxheightView = preview.maxHeight;
    m_pickedImage = *path;
    redraw();
}

QCoro::Task<QList<double>> ExplorCommunityPageState::getImageWithSize(QString pictureName)
{
    try {
        const QSize size = co_await PostPictureFiles::naturalSize(pictureName);
        co_return PostPictureSizes::displaySize(size.width(), size.height());
    } catch (const std::exception &error) {
        logFailure("The picture's size is unknown:", error);
    }
    co_return QList<double>();
}

void ExplorCommunityPageState::openDialogEdit(const ExploreCommunityListTag &post)
{
    m_editPost = post;
    editTitleController.setText(post.community_con_title.value_or(QString()));
    editContentController.setText(post.community_con_content.value_or(QString()));
    emit editDialogChanged(true);
    redraw();
}

void ExplorCommunityPageState::closeEditDialog()
{
    if (!m_editPost)
        return;
    m_editPost.reset();
    emit editDialogChanged(false);
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::onEditClick()
{
    if (!m_editPost)
        co_return;
    const RequestGate::Ticket ticket = m_sending.enter(sendKey(Send::Edit, 0));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const ExploreCommunityListTag post = *m_editPost;
    const QString title = editTitleController.text();
    const QString content = editContentController.text();
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    RequestEditExploreCommunity request;
    request.community_con_id = post.community_con_id;
    request.community_con_uid = post.community_con_uid;
    request.tag_name = post.tag_name;
    request.helpful = post.helpful;
    request.hug = post.hug;
    request.stage_name = post.stage_name;
    request.photo_url = post.photo_url;
    request.name = post.name;
    request.rowNum = post.rowNum;
    request.tag_id = post.tag_id;
    request.countComment = post.countComment;
    request.user_id = *userId;
    request.updated_by = *userId;
    request.community_con_title = title;
    request.community_con_content = content;
    // The post keeps the date it was made; only the update is dated now.
    request.community_con_date = post.community_con_date;
    request.updated_date = RequestTime::utcText(Clock::now());
    // Not sent: the dialog stays with the edited texts, and says so.
    QString failure;
    const std::optional<RespnseDeleteExplorCommunity> answer = co_await attempt(
        "The edit was not sent:", explorCommunityRepository().explorcommunityEdit(request), &failure);
    if (alive && !answer) {
        alert(failure);
        co_await reloadAfterLostSend(failure);
    }
    if (!alive || !answer)
        co_return;
    // A refused edit says so too: the dialog stays open with the edited texts.
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer));
        co_return;
    }
    if (answer->exploreCommunity) {
        if (ExploreCommunityListTag *shown = findTagPost(answer->exploreCommunity->community_con_id.value_or(0)))
            *shown = *answer->exploreCommunity;
    }
    if (m_editPost && m_editPost->community_con_id == post.community_con_id)
        closeEditDialog();
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::onclickDelete(ExploreCommunityListTag post)
{
    const RequestGate::Ticket ticket = m_sending.enter(sendKey(Send::Delete, post.community_con_id.value_or(0)));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    RequestDeleteExplorCommunity request;
    request.community_con_id = post.community_con_id;
    request.deleted_date = RequestTime::utcText(Clock::now());
    request.deleted_by = *userId;
    // Not deleted: the post stays, and the user is told.
    QString failure;
    const std::optional<RespnseDeleteExplorCommunity> answer = co_await attempt(
        "The post was not deleted:", explorCommunityRepository().explorcommunityDelete(request), &failure);
    if (!alive || !taken(answer, failure)) {
        if (alive && !answer)
            co_await reloadAfterLostSend(failure);
        co_return;
    }
    const qint64 removed = answer->exploreCommunity && answer->exploreCommunity->community_con_id
        ? *answer->exploreCommunity->community_con_id
        : post.community_con_id.value_or(0);
    const int fromTopic = int(std::erase_if(m_tagPostList, [removed](const ExploreCommunityListTag &shown) {
        return shown.community_con_id == removed;
    }));
    if (m_isTagView)
        m_tagRemoved += fromTopic;
    // The feed, shown again on the way back, no longer offers the post.
    m_feedRemoved += int(std::erase_if(m_postList, [removed](const ExploreCommunityList &shown) {
        return shown.community_con_id == removed;
    }));
    redraw();
    emit menuCloseRequested();
}

QCoro::Task<std::optional<QString>> ExplorCommunityPageState::getFileFromNetworkImage(QString address)
{
    AliveGuard alive(this);
    const PostPictureFiles::SaveOutcome outcome = co_await PostPictureFiles::saveFromNetwork(address, m_dialogParent);
    if (alive && !outcome.message.isEmpty())
        alert(outcome.message);
    co_return outcome.savedPath;
}

// ---- Comments ------------------------------------------------------------------

QCoro::Task<> ExplorCommunityPageState::onclickaddComment(QString postUid, TextEditingController *field,
                                                          qint64 postId, QString gifUrl)
{
    RequestGate::Ticket ticket = m_sending.enter(sendKey(gifUrl.isEmpty() ? Send::Comment : Send::GifComment, postId));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    QPointer<TextEditingController> commentField(field);
    const QString text = commentField ? commentField->text() : QString();
    if (gifUrl.isEmpty() && text.isEmpty()) {
        alert(emptyCommentText);
        co_return;
    }
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    const ResquestExplorCommunityHugHelp request = ResquestExplorCommunityHugHelp::comment(
        postUid, *userId, RequestTime::utcText(Clock::now()), text, gifUrl);
    // Not sent: the field keeps the text, and says so.
    QString failure;
    const std::optional<ResponseExplorCommunityHugHelp> answer =
        co_await attempt("The comment was not sent:", explorCommunityRepository().addComment(request), &failure);
    if (!answer) {
        if (alive) {
            alert(failure);
            co_await reloadAfterLostSend(failure, postId);
        }
        co_return;
    }
    // Whatever the answer, the assistant makes sure it has answered the post.
    CommunityAssistant::instance().addZelquinComment(postUid, postId);
    if (!alive)
        co_return;
    if (!answerSucceeded(*answer)) {
        alert(messageOf(*answer));
        co_return;
    }
    // A GIF leaves the typed text for the next comment.
    if (gifUrl.isEmpty() && commentField)
        commentField->clear();
    qint64 count = 0;
    if (ExploreCommunityListTag *post = findTagPost(postId)) {
        post->countComment = post->countComment.value_or(0) + 1;
        count = *post->countComment;
    }
    ticket.release();
    redraw();
    co_await featchInnerCommentMore(postId, count);
}

QCoro::Task<> ExplorCommunityPageState::sendTopicComment(int index, QString gifUrl)
{
    if (index < 0 || std::size_t(index) >= m_tagPostList.size())
        return []() -> QCoro::Task<> { co_return; }();
    TextEditingController &field = commentController(index);
    m_tagEmojiShown[index] = false;
    redraw();
    const ExploreCommunityListTag &post = m_tagPostList[std::size_t(index)];
    return onclickaddComment(post.community_con_uid.value_or(QString()), &field, post.community_con_id.value_or(0),
                             std::move(gifUrl));
}

QCoro::Task<> ExplorCommunityPageState::sendPostComment(QString gifUrl)
{
    if (m_tagPostList.empty() || postCommentControllers.empty())
        return []() -> QCoro::Task<> { co_return; }();
    if (gifUrl.isEmpty() && !m_postEmojiShown.isEmpty())
        m_postEmojiShown[0] = false;
    redraw();
    const ExploreCommunityListTag &post = m_tagPostList.front();
    return onclickaddComment(post.community_con_uid.value_or(QString()), postCommentControllers.front().get(),
                             post.community_con_id.value_or(0), std::move(gifUrl));
}

void ExplorCommunityPageState::onEmojiSelected(const QString &emoji, TextEditingController &field)
{
    qCDebug(lcContent).noquote() << QStringLiteral("_onEmojiSelected: ") + emoji;
    field.setText(field.text() + emoji);
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::showAuthorProfile(qint64 userId)
{
    AliveGuard alive(this);
    const std::optional<ResponseGetUser> answer =
        co_await attempt("The profile did not load:", loginRepository().getuser(QString::number(userId)));
    if (alive && answer && answerSucceeded(*answer) && answer->userprofile)
        emit profileDialogRequested(*answer->userprofile);
}

// ---- Marks and saving ------------------------------------------------------------

QCoro::Task<> ExplorCommunityPageState::onClickHugAddRemove(ExploreCommunityListTag post)
{
    return reactOnPost(std::move(post), Reaction::Hug);
}

QCoro::Task<> ExplorCommunityPageState::onClickHelpAddRemove(ExploreCommunityListTag post)
{
    return reactOnPost(std::move(post), Reaction::Helpful);
}

QCoro::Task<> ExplorCommunityPageState::onClickSubHugAddRemove(ViewCommentOfComment comment)
{
    return reactOnComment(std::move(comment), Reaction::Hug);
}

QCoro::Task<> ExplorCommunityPageState::onClickSubHelpAddRemove(ViewCommentOfComment comment)
{
    return reactOnComment(std::move(comment), Reaction::Helpful);
}

template <typename Answer>
QCoro::Task<> ExplorCommunityPageState::sendMark(QString key, std::function<bool(const QString &)> refuse,
                                                 std::function<QCoro::Task<Answer>(qint64)> send,
                                                 std::function<void()> apply)
{
    // A second tap while the first mark is on its way would count twice.
    RequestGate::Ticket ticket = m_sending.enter(key);
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<QString> storedId = co_await LocalStorageService::getUserId();
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    std::optional<Answer> answer;
    QString failure;
    if (storedId && userId && !refuse(*storedId))
        answer = co_await attempt("The mark was not sent:", send(*userId), &failure);
    if (!alive)
        co_return;
    ticket.release();
    if (!failure.isEmpty())
        alert(failure, feedAlert::marks); // the mark and its count stay as they were
    else if (answer && !answerSucceeded(*answer))
        alert(messageOf(*answer), feedAlert::marks);
    else if (answer)
        apply();
    redraw();
}

QCoro::Task<> ExplorCommunityPageState::reactOnPost(ExploreCommunityListTag post, Reaction reaction)
{
    const bool hug = reaction == Reaction::Hug;
    const qint64 postId = post.community_con_id.value_or(0);
    const bool given = (hug ? post.isHugSelected : post.isHelpSelected).value_or(0) != 0;
    const QString uid = post.community_con_uid.value_or(QString());
    // One's own post is not hugged; nothing is said.
    auto refuse = [hug, author = post.user_id.value_or(0)](const QString &storedId) {
        return hug && QString::number(author) == storedId;
    };
    auto send = [this, hug, given, uid](qint64 userId) -> QCoro::Task<ResponseExplorCommunityHugHelp> {
        if (!given)
            return explorCommunityRepository().helpandhugaddremove(
                ResquestExplorCommunityHugHelp::mark(uid, userId, RequestTime::utcText(Clock::now()), hug));
        RequestRemoveHelp request;
        request.community_con_uid = uid;
        request.user_id = userId;
        if (hug)
            return explorCommunityRepository().hugMainRemove(request);
        return explorCommunityRepository().helpMainRemove(request);
    };
    auto apply = [this, hug, given, postId] {
        if (ExploreCommunityListTag *shown = findTagPost(postId)) {
            std::optional<qint64> &flag = hug ? shown->isHugSelected : shown->isHelpSelected;
            std::optional<qint64> &counter = hug ? shown->hug : shown->helpful;
            flag = given ? 0 : 1;
            counter = std::max<qint64>(0, counter.value_or(0) + (given ? -1 : 1));
        }
    };
    return sendMark<ResponseExplorCommunityHugHelp>(sendKey(hug ? Send::Hug : Send::Helpful, postId), refuse, send,
                                                    apply);
}

QCoro::Task<> ExplorCommunityPageState::reactOnComment(ViewCommentOfComment comment, Reaction reaction)
{
    const bool hug = reaction == Reaction::Hug;
    const qint64 commentId = comment.conversation_comments_id.value_or(0);
    const bool given = (hug ? comment.isHugSelected : comment.isHelpSelected).value_or(0) != 0;
    // One's own comment is not hugged: a toast says so.
    auto refuse = [this, hug, author = comment.user_id.value_or(0)](const QString &storedId) {
        const bool own = hug && QString::number(author) == storedId;
        if (own)
            toast(ownCommentHugText);
        return own;
    };
    auto send = [this, hug, given, commentId](qint64 userId) -> QCoro::Task<ResponseHugHelpInnerComment> {
        if (!given) {
            RequestHugHelpInnerComment request;
            request.conversation_comments_id = commentId;
            request.user_id = userId;
            request.created_by = userId;
            request.is_activity_hug = hug;
            request.is_activity_helpful = !hug;
            request.created_date = RequestTime::utcText(Clock::now());
            return explorCommunityRepository().hughelpAddInnerCommet(request);
        }
        RequestInnerCommentHug request;
        request.conversation_comments_id = commentId;
        request.user_id = userId;
        if (hug)
            return explorCommunityRepository().hugSubRemove(request);
        return explorCommunityRepository().helpSubRemove(request);
    };
    auto apply = [this, hug, given, commentId] {
        for (ViewCommentOfComment &shown : m_commentList) {
            if (shown.conversation_comments_id != commentId)
                continue;
            std::optional<qint64> &flag = hug ? shown.isHugSelected : shown.isHelpSelected;
            std::optional<qint64> &counter = hug ? shown.hugCount : shown.helpfulCount;
            flag = given ? 0 : 1;
            counter = std::max<qint64>(0, counter.value_or(0) + (given ? -1 : 1));
        }
    };
    return sendMark<ResponseHugHelpInnerComment>(sendKey(hug ? Send::CommentHug : Send::CommentHelpful, commentId),
                                                 refuse, send, apply);
}

QCoro::Task<> ExplorCommunityPageState::onClickSave(ExploreCommunityListTag post)
{
    const RequestGate::Ticket ticket = m_sending.enter(sendKey(Send::Save, post.community_con_id.value_or(0)));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    CommonIssueRepository repository;
    QString failure;
    const std::optional<ResponseSave> answer = co_await attempt(
        "The post was not saved:",
        repository.saveCommonIssue(RequestCommonIssue::forPost(post.community_con_id.value_or(0), *userId)),
        &failure);
    if (!alive || !taken(answer, failure))
        co_return;
    co_await reloadShownPosts();
    if (alive)
        emit menuCloseRequested();
}

QCoro::Task<> ExplorCommunityPageState::deleteSaveData(ExploreCommunityListTag post)
{
    const RequestGate::Ticket ticket = m_sending.enter(sendKey(Send::Save, post.community_con_id.value_or(0)));
    if (!ticket)
        co_return;
    AliveGuard alive(this);
    const std::optional<qint64> userId = co_await LocalStorageService::getUserIdNumber();
    if (!alive)
        co_return;
    if (!userId)
        co_return;
    const RequestSaveDelete request(Json(post.commonissuesSaveId.value_or(0)), *userId);
    qCDebug(lcDebugConsole).noquote() << JsonModel::toQString(request.toJson());
    QString failure;
    const std::optional<ResponseSaveDelete> answer =
        co_await attempt("The post was not unsaved:", loginRepository().saveDelete(request), &failure);
    if (!alive || !taken(answer, failure))
        co_return;
    co_await reloadShownPosts();
    if (alive)
        emit menuCloseRequested();
}
