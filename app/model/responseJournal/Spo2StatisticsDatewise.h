#pragma once

#include "model/JsonModel.h"

namespace responseJournal {

// Lowest, highest and average SpO2 of one day; "duration" and "remark" may
// only be null (see HeatrateStatisticsDatewise of this file).
class Spo2StatisticsDatewise
{
public:
    std::optional<qint64> maxspo2;
    std::optional<qint64> minspo2;
    std::optional<qint64> avgspo2;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind, or any value under "duration" or "remark", fails the whole
    // decoding.
    static Spo2StatisticsDatewise fromJson(const Json &json);
    // Every key in order; "duration" and "remark" always null.
    Json toJson() const;
};

} // namespace responseJournal
