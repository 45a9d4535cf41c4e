#pragma once

#include "model/JsonModel.h"

namespace notification_model {

// One line of the bell menu: somebody hugged, marked helpful or commented on
// one of the user's posts.
class NotificationExploreCommunity
{
public:
    std::optional<QString> name;
    std::optional<QString> photo_url; // the sender's picture name
    std::optional<bool> is_activity_hug;
    std::optional<bool> is_activity_helpful;
    std::optional<bool> is_activity_commented; // only a comment opens its post
    std::optional<qint64> activity_id;
    std::optional<QString> community_con_title; // the entry's text
    std::optional<QString> photo;
    std::optional<QString> tag_name;
    std::optional<qint64> user_id;
    std::optional<qint64> community_con_id;
    std::optional<QString> timeago; // the server's age text, shown unchanged
    std::optional<QString> gif_url; // a GIF shown with the entry when not empty

    static NotificationExploreCommunity fromJson(const Json &json);
    // All 13 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace notification_model

using notification_model::NotificationExploreCommunity;
