#pragma once

#include "model/sedentary_statistics/SedentaryStatistic.h"
#include "model/sedentary_statistics/Meta.h"

#include <vector>

namespace sedentary_statistics {

// The sedentary statistics of a period; code 1 of the envelope is success.
class ResponseStatstics
{
public:
    std::optional<SedentaryStatistic> sedentaryStatistic;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponseStatstics fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace sedentary_statistics

using sedentary_statistics::ResponseStatstics;
