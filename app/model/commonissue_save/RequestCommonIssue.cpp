/*
 * Builds the body that adds an item to a user's saved list. Each factory fills one id and sets the
 * other to 0, and toJson turns the result into the three-key body.
 */
#include "model/commonissue_save/RequestCommonIssue.h"

namespace commonissue_save {

RequestCommonIssue RequestCommonIssue::forIssue(qint64 issueId, qint64 userId)
{
    RequestCommonIssue request;
    request.commonissues_id = issueId;
    request.user_id = userId;
    // The other id is set to zero, not left empty, so the key carries the number 0 rather than
    // null.
    request.community_con_id = 0;
    return request;
}

RequestCommonIssue RequestCommonIssue::forPost(qint64 postId, qint64 userId)
{
    RequestCommonIssue request;
    request.commonissues_id = 0;
    request.user_id = userId;
    request.community_con_id = postId;
    return request;
}

Json RequestCommonIssue::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["commonissues_id"] = write(commonissues_id);
    // user_id is a plain qint64 that defaults to 0, so it is stored directly without write and is
    // never null.
    json["user_id"] = user_id;
    json["community_con_id"] = write(community_con_id);
    return json;
}

} // namespace commonissue_save
