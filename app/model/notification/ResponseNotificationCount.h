#pragma once

#include "model/notification/Meta.h"

namespace notification {

// The number of notifications the user has not seen yet.
class ResponseNotificationCount
{
public:
    std::optional<qint64> notificationCount;
    std::optional<Meta> meta;

    static ResponseNotificationCount fromJson(const Json &json);
    // "notificationCount" is always written (null when empty), "meta" only
    // when present.
    Json toJson() const;
};

} // namespace notification

using notification::ResponseNotificationCount;
