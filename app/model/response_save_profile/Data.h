#pragma once

#include "model/JsonModel.h"

namespace response_save_profile {

// One saved item: a common issue (commonissues_id) or a community post
// (community_con_id).
class Data
{
public:
    std::optional<qint64> commonissuesSaveId;
    std::optional<qint64> commonissues_id;
    std::optional<qint64> community_con_id;
    std::optional<qint64> user_id;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> photo;

    static Data fromJson(const Json &json);
    // All seven keys, empty fields as null.
    Json toJson() const;
};

} // namespace response_save_profile
