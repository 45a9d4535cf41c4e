#pragma once

#include "model/JsonModel.h"

namespace reading_live {

// The body of a reading upload. Dates are UTC, ISO 8601 with ".000Z";
// raw_1 and raw_2 are the two raw blocks in upper-case hexadecimal.
class RequestAddReading
{
public:
    std::optional<qint64> user_id;
    std::optional<QString> reading_date;
    std::optional<qint64> heart_rate;
    std::optional<qint64> spo2;
    std::optional<QString> raw_1;
    std::optional<QString> raw_2;
    std::optional<qint64> cnum;
    std::optional<qint64> fnum;
    std::optional<qint64> mnum;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;

    // Every key in order, unset fields as null.
    Json toJson() const;
};

} // namespace reading_live

using reading_live::RequestAddReading;
