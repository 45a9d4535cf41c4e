#pragma once

#include "model/JsonModel.h"

namespace feeling_type {

// The body of a feeling upload: the feeling's position (1 "Sick" to
// 5 "Very Well") of the user, with the moment of sending (UTC, ISO 8601 with
// ".000Z") in the four dates and the user id in the three "*_by" keys.
class RequestFeeling
{
public:
    std::optional<qint64> feeling_id;
    std::optional<qint64> user_id;
    std::optional<qint64> type;
    std::optional<QString> record_date;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;

    // Every key in order, unset fields as null.
    Json toJson() const;
};

} // namespace feeling_type

using feeling_type::RequestFeeling;
