#pragma once

#include "model/JsonModel.h"

namespace responseJournal {

// Lowest, highest and average heart rate of one day. Unlike the period
// statistics of the same name, a day carries no duration and no remark:
// both keys may only be null.
class HeatrateStatisticsDatewise
{
public:
    std::optional<qint64> maxhartrate;
    std::optional<qint64> minhartrate;
    std::optional<qint64> avghartrate;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind, or any value under "duration" or "remark", fails the whole
    // decoding.
    static HeatrateStatisticsDatewise fromJson(const Json &json);
    // Every key in order; "duration" and "remark" always null.
    Json toJson() const;
};

} // namespace responseJournal
