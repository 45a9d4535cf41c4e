#pragma once

#include "model/JsonModel.h"

namespace commonissue_save {

// The body that saves an item into the user's saved list: a common issue
// (community_con_id 0) or a community post (commonissues_id 0).
class RequestCommonIssue
{
public:
    std::optional<qint64> commonissues_id;
    qint64 user_id = 0;
    std::optional<qint64> community_con_id;

    static RequestCommonIssue forIssue(qint64 issueId, qint64 userId);
    static RequestCommonIssue forPost(qint64 postId, qint64 userId);

    // The three keys in this order, empty fields as null.
    Json toJson() const;
};

} // namespace commonissue_save

using commonissue_save::RequestCommonIssue;
