/*
 * Keeps the bell's unread count and the notification list, loads each from the repository and
 * marks notifications seen. Each load records whether it failed, either with no answer or with a
 * refused one, so retryFailed repeats only the loads that failed. openNotification sends a comment
 * notification to the post state and asks the notification menu to close. Every update redraws
 * through the owning page.
 */
#include "pages/communitydesktop/CommunityNotificationsState.h"

#include "global/AliveGuard.h"
#include "global/DebugConsole.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityRequests.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "repository/ExplorCommunityRepository.h"

CommunityNotificationsState::CommunityNotificationsState(ExplorCommunityPageState &page)
    : QObject(&page)
    , m_page(page)
{
}

QCoro::Task<> CommunityNotificationsState::featchNotificationCount()
{
    AliveGuard alive(this);
    const std::optional<ResponseNotificationCount> answer = co_await CommunityRequests::attempt(
        "The notification count did not load:", m_page.explorCommunityRepository().getNotificationCount());
    if (!alive)
        co_return;
    // The flag is set for both kinds of failure; only a refused answer alerts here.
    m_notificationCountFailed = !answer || !CommunityRequests::answerSucceeded(*answer);
    if (!answer)
        co_return;
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer), CommunityRequests::alertKind::notificationCount);
        co_return;
    }
    // A missing count gives an empty string, so the bell shows no number.
    m_notificationCount = answer->notificationCount ? QString::number(*answer->notificationCount) : QString();
    m_page.redraw();
}

QCoro::Task<> CommunityNotificationsState::fetchNotification()
{
    AliveGuard alive(this);
    const std::optional<ResponseNotification> answer = co_await CommunityRequests::attempt(
        "The notifications did not load:", m_page.explorCommunityRepository().getNotificationList());
    if (!alive)
        co_return;
    m_notificationsFailed = !answer || !CommunityRequests::answerSucceeded(*answer);
    if (!answer)
        co_return;
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer), CommunityRequests::alertKind::notifications);
        co_return;
    }
    // A missing list becomes an empty one, replacing any earlier list.
    m_notificationList =
        answer->notificationExploreCommunity.value_or(std::vector<NotificationExploreCommunity>());
    m_page.redraw();
}

void CommunityNotificationsState::retryFailed()
{
    // Both loads start without being awaited, so they may run at the same time.
    if (m_notificationCountFailed)
        featchNotificationCount();
    if (m_notificationsFailed)
        fetchNotification();
}

QCoro::Task<> CommunityNotificationsState::onclickSelect()
{
    AliveGuard alive(this);
    const std::optional<ResponseSetCount> answer = co_await CommunityRequests::attempt(
        "The notifications were not marked seen:", m_page.explorCommunityRepository().setNotificationCount());
    // With no answer, the count stays as it was and nothing is shown.
    if (!alive || !answer)
        co_return;
    if (!CommunityRequests::answerSucceeded(*answer)) {
        m_page.alert(CommunityRequests::messageOf(*answer), CommunityRequests::alertKind::notificationsSeen);
        co_return;
    }
    // The count is cleared only after the server confirms the notifications were marked seen.
    m_notificationCount.clear();
    m_page.redraw();
}

bool CommunityNotificationsState::openNotification(const NotificationExploreCommunity &notification)
{
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Notification is a comment:")
                                      << (notification.is_activity_commented.value_or(false) ? "true" : "false");
    // Only a notification whose is_activity_commented is exactly true opens a post; false or
    // missing returns false and leaves the menu open. A missing id passes 0 and a missing tag
    // passes an empty string.
    if (notification.is_activity_commented != true)
        return false;
    emit notificationMenuCloseRequested();
    m_page.post().openFromNotification(notification.community_con_id.value_or(0),
                                       notification.tag_name.value_or(QString()));
    return true;
}
