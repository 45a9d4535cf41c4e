/*
 * Declares the notification list answer, which pairs the entry list with its envelope; both parts
 * are converted in ResponseNotification.cpp.
 */
#pragma once

#include "model/notification_model/NotificationExploreCommunity.h"
#include "model/notification_model/Meta.h"

#include <vector>

namespace notification_model {

// The user's notifications, in the server's order.
class ResponseNotification
{
public:
    // Absent, not empty, when never set; toJson then omits the key.
    std::optional<std::vector<NotificationExploreCommunity>> notificationExploreCommunity;
    std::optional<Meta> meta;

    static ResponseNotification fromJson(const Json &json);
    Json toJson() const;
};

} // namespace notification_model

using notification_model::ResponseNotification;
