/*
 * Maps one notification entry between JSON and NotificationExploreCommunity. fromJson checks the
 * object, then reads 13 keys as texts, flags or integers. toJson writes the same 13 keys back
 * whether they are set or not.
 */
#include "model/notification_model/NotificationExploreCommunity.h"

namespace notification_model {

NotificationExploreCommunity NotificationExploreCommunity::fromJson(const Json &json)
{
    using namespace JsonModel;
    // The label passed to the object check is the answer's lowercase key name, not the class name.
    requireObject(json, "notificationExploreCommunity");
    NotificationExploreCommunity record;
    record.name = readString(json, "name");
    record.photo_url = readString(json, "photo_url");
    // The three activity flags are read independently, and nothing here requires exactly one of
    // them to be true, so an entry may carry several flags or none.
    record.is_activity_hug = readBool(json, "is_activity_hug");
    record.is_activity_helpful = readBool(json, "is_activity_helpful");
    record.is_activity_commented = readBool(json, "is_activity_commented");
    // activity_id, user_id and community_con_id are the only integer fields; timeago and gif_url
    // stay as text.
    record.activity_id = readInt(json, "activity_id");
    record.community_con_title = readString(json, "community_con_title");
    record.photo = readString(json, "photo");
    record.tag_name = readString(json, "tag_name");
    record.user_id = readInt(json, "user_id");
    record.community_con_id = readInt(json, "community_con_id");
    record.timeago = readString(json, "timeago");
    record.gif_url = readString(json, "gif_url");
    return record;
}

Json NotificationExploreCommunity::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["name"] = write(name);
    json["photo_url"] = write(photo_url);
    // An unset flag goes through write as it is; it is not turned into false here.
    json["is_activity_hug"] = write(is_activity_hug);
    json["is_activity_helpful"] = write(is_activity_helpful);
    json["is_activity_commented"] = write(is_activity_commented);
    json["activity_id"] = write(activity_id);
    json["community_con_title"] = write(community_con_title);
    json["photo"] = write(photo);
    json["tag_name"] = write(tag_name);
    json["user_id"] = write(user_id);
    json["community_con_id"] = write(community_con_id);
    json["timeago"] = write(timeago);
    json["gif_url"] = write(gif_url);
    return json;
}

} // namespace notification_model
