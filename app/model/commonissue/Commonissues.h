#pragma once

#include "model/JsonModel.h"

namespace commonissue {

// A common issue as the view answer gives it back; the title and the
// description are kept as the server sent them, whatever their kind.
class Commonissues
{
public:
    std::optional<qint64> commonissues_id;
    std::optional<Json> commonissuestitle;
    std::optional<Json> commonissuesdescription;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<qint64> viewCount; // this view included

    static Commonissues fromJson(const Json &json);
    // All six keys, empty fields as null.
    Json toJson() const;
};

} // namespace commonissue

using commonissue::Commonissues;
