/*
 * Implements the page's shared state. It owns the six per-view sub-states, which reach the shared
 * parts through it, and makes each repository on first use. Every view switch bumps a counter, so
 * loads asked for earlier write nothing. All sends go through one RequestGate, keyed by kind and
 * id. start() launches the opening loads once. redraw() and alert() emit only while AliveGuard
 * reports the object alive, and reloadAfterLostSend() reloads whichever view is shown.
 */
#include "pages/communitydesktop/ExplorCommunityPageState.h"

#include "bloc/ExplorCommunityBloc.h"
#include "global/AliveGuard.h"
#include "global/LocalStorageService.h"
#include "networking/RequestFailure.h"
#include "networking/RefusedAnswer.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "repository/ExplorCommunityRepository.h"
#include "repository/LoginRepository.h"

#include <QTimer>

#include <algorithm>

// m_sending is declared before the sub-states, so the gate already exists when each of them is
// constructed with *this.
ExplorCommunityPageState::ExplorCommunityPageState(QObject *parent)
    : QObject(parent)
    , m_sending([this] { redraw(); })
    , m_feed(std::make_unique<CommunityFeedState>(*this))
    , m_topic(std::make_unique<CommunityTopicState>(*this))
    , m_post(std::make_unique<CommunityPostState>(*this))
    , m_notifications(std::make_unique<CommunityNotificationsState>(*this))
    , m_composer(std::make_unique<CommunityComposerState>(*this))
    , m_edit(std::make_unique<CommunityEditState>(*this))
{
}

ExplorCommunityPageState::~ExplorCommunityPageState() = default;

void ExplorCommunityPageState::setDialogParent(QWidget *parent)
{
    m_dialogParent = parent;
}

ExplorCommunityRepository &ExplorCommunityPageState::explorCommunityRepository()
{
    // Made on first use and kept for the state's lifetime; later calls return the same object.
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

void ExplorCommunityPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    // The bloc's one request goes out; nobody listens to its states.
    m_bloc = std::make_unique<ExplorCommunityBloc>(QStringLiteral("1"),
                                                   QString::number(CommunityFeedState::feedPageSize));
    // The timer's context is m_feed, so if the feed state is destroyed before the delay ends,
    // fetchData is not called.
    QTimer::singleShot(startDelayMs, m_feed.get(), [this] { m_feed->fetchData(); });
    m_feed->fetchTagList();
    m_notifications->featchNotificationCount();
    m_notifications->fetchNotification();
    // An immediately called coroutine: after the await, the guard checks that the state still
    // exists before writing. A missing id leaves the current one unchanged.
    [](ExplorCommunityPageState *state) -> QCoro::Task<> {
        AliveGuard alive(state);
        const std::optional<QString> userId = co_await LocalStorageService::getUserId();
        if (alive && userId) {
            state->setCurrentUserId(*userId);
            state->redraw();
        }
    }(this);
}

void ExplorCommunityPageState::setCurrentUserId(const QString &userId)
{
    m_currentUserId = userId;
}

void ExplorCommunityPageState::switchView(bool feed, bool tag, bool post)
{
    m_isFeedView = feed;
    m_isTagView = tag;
    m_isPostView = post;
    // Loads asked for in the previous view write nothing any more.
    ++m_view;
    // Cleared so the new view does not show the previous view's error.
    m_viewFailure.clear();
    m_topic->viewSwitched();
}

void ExplorCommunityPageState::setViewLoadFailure(const QString &failure)
{
    m_viewFailure = failure;
}

void ExplorCommunityPageState::retryView()
{
    // The topic view repeats its load with the current search text, and the post view asks again
    // for the opened post's comments. In the feed view, or with no opened post (id 0), nothing
    // happens.
    if (m_isTagView)
        m_topic->textChangeTag(m_topic->tagSearchText());
    else if (m_isPostView && m_post->openedPostId())
        m_post->featchtagComment(QString::number(m_post->openedPostId()));
}

QCoro::Task<bool> ExplorCommunityPageState::reloadShownPosts()
{
    // A post view with its post loaded reloads that post; otherwise only the topic view reloads,
    // and any other view answers false.
    if (m_isPostView && !m_post->tagPostList().empty())
        co_return co_await m_post->reloadOpenedPost();
    if (!m_isTagView)
        co_return false;
    co_return co_await m_topic->reloadLoadedPages();
}

QCoro::Task<> ExplorCommunityPageState::reloadAfterLostSend(QString failure, qint64 postId)
{
    // Only the failure meaning the request may have arrived triggers a reload; every other failure
    // returns at once.
    if (failure != RequestFailure::mayHaveArrived)
        co_return;
    AliveGuard alive(this);
    if (m_isTagView || m_isPostView) {
        co_await reloadShownPosts();
        // The state may be gone after the await. Id 0 names no post, so no comments are refetched;
        // otherwise the post's comments load again up to its countComment, or 0 when that is
        // missing.
        if (!alive || postId == 0)
            co_return;
        if (const ExploreCommunityListTag *post = m_post->findTagPost(postId))
            co_await m_post->featchInnerCommentMore(postId, post->countComment.value_or(0));
    } else {
        co_await m_feed->fetchData();
    }
}

QString ExplorCommunityPageState::sendKey(Send kind, qint64 id)
{
    // For example, Hug with id 42 gives "7:42"; kinds without an id all share the key ending in
    // ":0".
    return QString::number(int(kind)) + u':' + QString::number(id);
}

bool ExplorCommunityPageState::isSending(Send kind, qint64 id) const
{
    return m_sending.isBusy(sendKey(kind, id));
}

RequestGate::Ticket ExplorCommunityPageState::enterSend(Send kind, qint64 id)
{
    return m_sending.enter(sendKey(kind, id));
}

int ExplorCommunityPageState::nextPage(int loaded, int size, int removed)
{
    // The first post not shown yet stood at index loaded * size; the
    // deletes moved it up by `removed`.
    const int next = std::max(0, loaded * size - removed);
    // For example, 2 pages of 20 with 3 deleted gives next 37, so 37/20+1 asks for page 2 again;
    // with none deleted, 40/20+1 gives page 3.
    return next / size + 1;
}
