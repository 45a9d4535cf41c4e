#pragma once

#include "model/JsonModel.h"

namespace explorcommunity {

// The seventeen keys that every post record of the feed starts with, in this
// order: the feed's posts (ExploreCommunityList) add "photo", a topic's
// posts and the opened post (ExploreCommunityListTag) add the user's marks.
class CommunityPostFields
{
public:
    std::optional<QString> community_con_uid; // the time-based UUID made when it was posted
    std::optional<qint64> helpful;            // helpful marks
    std::optional<qint64> hug;                // hugs
    std::optional<bool> is_admin;             // the author is an administrator
    std::optional<QString> stage_name;        // the author's stage
    std::optional<QString> photo_url;         // the author's picture name
    std::optional<QString> name;              // the author's name ("UlvoCarer": the assistant)
    std::optional<qint64> rowNum;
    std::optional<qint64> community_con_id;   // the post's number
    std::optional<qint64> user_id;            // the author
    std::optional<QString> community_con_date;
    std::optional<QString> community_con_title;
    std::optional<QString> community_con_img_post; // the picture's name; empty for none
    std::optional<QString> community_con_content;
    std::optional<qint64> tag_id;
    std::optional<QString> tag_name;
    std::optional<qint64> countComment;

protected:
    void readPostFields(const Json &json);
    void writePostFields(Json &json) const;
};

} // namespace explorcommunity
