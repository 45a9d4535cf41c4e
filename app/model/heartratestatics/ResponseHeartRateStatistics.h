#pragma once

#include "model/heartratestatics/HeatrateStatisticsDatewise.h"
#include "model/heartratestatics/Meta.h"

#include <vector>

namespace heartratestatics {

// The heart-rate statistics of a period; code 1 of the envelope is success.
class ResponseHeartRateStatistics
{
public:
    std::optional<HeatrateStatisticsDatewise> heatrate_StatisticsDatewise;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponseHeartRateStatistics fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace heartratestatics

using heartratestatics::ResponseHeartRateStatistics;
