#pragma once

#include "model/heartrate/HeatrateListDatewiseList.h"
#include "model/heartrate/Meta.h"

#include <vector>

namespace heartrate {

// The heart-rate readings of a period, one item per chart category; code 1 of
// the envelope is success.
class ResponseHeartRate
{
public:
    std::optional<std::vector<HeatrateListDatewiseList>> heatrate_ListDatewiseList;
    std::optional<Meta> meta;

    // An absent or null list leaves the field unset, an empty array gives an
    // empty list; a list, an item or a value of another JSON kind fails the
    // whole decoding.
    static ResponseHeartRate fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace heartrate

using heartrate::ResponseHeartRate;
