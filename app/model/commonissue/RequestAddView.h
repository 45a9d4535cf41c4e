#pragma once

#include "model/JsonModel.h"

namespace commonissue {

// The body that records a view of a common issue.
class RequestAddView
{
public:
    std::optional<qint64> commonissues_id;
    std::optional<QString> created_date; // RequestTime::utcText of the moment of the view
    std::optional<qint64> created_by;

    // The three keys in this order, empty fields as null.
    Json toJson() const;
};

} // namespace commonissue

using commonissue::RequestAddView;
