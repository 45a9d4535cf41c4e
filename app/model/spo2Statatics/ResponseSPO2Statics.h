#pragma once

#include "model/spo2Statatics/Spo2StatisticsDatewise.h"
#include "model/spo2Statatics/Meta.h"

#include <vector>

namespace spo2Statatics {

// The SpO2 statistics of a period; code 1 of the envelope is success.
class ResponseSPO2Statics
{
public:
    std::optional<Spo2StatisticsDatewise> spo2_StatisticsDatewise;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponseSPO2Statics fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace spo2Statatics

using spo2Statatics::ResponseSPO2Statics;
