#pragma once

// The explore-community page's bell without widgets: the count of unseen
// notifications, their list, marking them seen and opening the post one is
// about. A part of ExplorCommunityPageState, which composes it.

#include "model/notification_model/NotificationExploreCommunity.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class ExplorCommunityPageState;

class CommunityNotificationsState : public QObject
{
    Q_OBJECT
public:
    explicit CommunityNotificationsState(ExplorCommunityPageState &page);

    const std::optional<std::vector<NotificationExploreCommunity>> &notificationList() const
    {
        return m_notificationList;
    }
    // Unseen notifications in decimal; "" when none are known or all seen.
    const QString &notificationCount() const { return m_notificationCount; }

    QCoro::Task<> featchNotificationCount();
    QCoro::Task<> fetchNotification();
    // The count and the list again, each when its last load failed.
    void retryFailed();
    // The notifications menu closed without a choice: marks them seen.
    QCoro::Task<> onclickSelect();
    // The title of a notification entry: the post view of its post, when the
    // notification is about a comment (true); otherwise nothing (false).
    bool openNotification(const NotificationExploreCommunity &notification);

signals:
    // Close the notifications menu.
    void notificationMenuCloseRequested();

private:
    ExplorCommunityPageState &m_page;
    std::optional<std::vector<NotificationExploreCommunity>> m_notificationList;
    QString m_notificationCount;
    bool m_notificationCountFailed = false;
    bool m_notificationsFailed = false;
};
