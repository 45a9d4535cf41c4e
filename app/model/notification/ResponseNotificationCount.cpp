/*
 * Decodes and re-encodes the answer that carries the count of unseen notifications, wrapped in the
 * notification Meta envelope.
 */
#include "model/notification/ResponseNotificationCount.h"

namespace notification {

ResponseNotificationCount ResponseNotificationCount::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseNotificationCount");
    ResponseNotificationCount response;
    // The count sits at the top level of the answer, beside meta, not inside it.
    response.notificationCount = JsonModel::readInt(json, "notificationCount");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseNotificationCount::toJson() const
{
    Json json = Json::object();
    json["notificationCount"] = JsonModel::write(notificationCount);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace notification
