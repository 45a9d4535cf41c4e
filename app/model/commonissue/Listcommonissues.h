#pragma once

#include "model/JsonModel.h"

namespace commonissue {

// One common issue of the list, with the requesting user's saved state.
class Listcommonissues
{
public:
    std::optional<qint64> commonissues_id;
    std::optional<QString> commonissuestitle;
    std::optional<QString> commonissuesdescription;
    std::optional<QString> created_date; // "yyyy-MM-ddTHH:mm:ss" as the server keeps it
    std::optional<qint64> created_by;    // the author's account id
    std::optional<qint64> viewCount;
    std::optional<bool> isSelected;      // in the user's saved list

    static Listcommonissues fromJson(const Json &json);
    // All seven keys, empty fields as null.
    Json toJson() const;
};

} // namespace commonissue

using commonissue::Listcommonissues;
