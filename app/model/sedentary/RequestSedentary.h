#pragma once

#include "model/JsonModel.h"

namespace sedentary {

// The body of a sedentary upload: a pause of the user's mouse activity.
// The three times are UTC, ISO 8601 with ".000Z".
class RequestSedentary
{
public:
    std::optional<QString> sedentaryStartDateTime;
    std::optional<QString> sedentaryEndDateTime;
    std::optional<qint64> user_id;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;

    // Every key in order, unset fields as null.
    Json toJson() const;
};

} // namespace sedentary

using sedentary::RequestSedentary;
