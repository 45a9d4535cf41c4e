#pragma once

#include "model/spo2list/Spo2ListDatewise.h"
#include "model/spo2list/Meta.h"

#include <vector>

namespace spo2list {

// The SpO2 readings of a period, one item per chart category; code 1 of the
// envelope is success.
class ResponseSPO2List
{
public:
    std::optional<std::vector<Spo2ListDatewise>> spo2_ListDatewiseList;
    std::optional<Meta> meta;

    // An absent or null list leaves the field unset, an empty array gives an
    // empty list; a list, an item or a value of another JSON kind fails the
    // whole decoding.
    static ResponseSPO2List fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace spo2list

using spo2list::ResponseSPO2List;
