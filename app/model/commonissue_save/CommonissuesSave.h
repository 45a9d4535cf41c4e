#pragma once

#include "model/JsonModel.h"

namespace commonissue_save {

// The saved-list entry that a save made: a common issue (commonissues_id) or
// a community post (community_con_id); the other id is 0.
class CommonissuesSave
{
public:
    std::optional<qint64> commonissuesSaveId;
    std::optional<qint64> commonissues_id;
    std::optional<qint64> community_con_id;
    std::optional<qint64> user_id;
    std::optional<QString> title;
    std::optional<QString> description;

    static CommonissuesSave fromJson(const Json &json);
    // All six keys, empty fields as null.
    Json toJson() const;
};

} // namespace commonissue_save

using commonissue_save::CommonissuesSave;
