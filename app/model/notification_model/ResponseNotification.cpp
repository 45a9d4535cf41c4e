/*
 * Decodes and re-encodes the notification list answer. The entries go through
 * NotificationExploreCommunity, and the envelope goes through the notification_model Meta, whose
 * search key accepts any JSON kind.
 */
#include "model/notification_model/ResponseNotification.h"

namespace notification_model {

ResponseNotification ResponseNotification::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseNotification");
    ResponseNotification response;
    response.notificationExploreCommunity = JsonModel::readList<NotificationExploreCommunity>(json, "notificationExploreCommunity");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseNotification::toJson() const
{
    Json json = Json::object();
    if (notificationExploreCommunity)
        json["notificationExploreCommunity"] = JsonModel::writeList(*notificationExploreCommunity);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace notification_model
