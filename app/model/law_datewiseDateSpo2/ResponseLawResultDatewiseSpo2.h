#pragma once

#include "model/law_datewiseDateSpo2/Spo2ListLawDatewise.h"
#include "model/law_datewiseDateSpo2/Meta.h"

#include <vector>

namespace law_datewiseDateSpo2 {

// The low SpO2 readings of a period; code 1 of the envelope is success.
class ResponseLawResultDatewiseSpo2
{
public:
    std::optional<std::vector<Spo2ListLawDatewise>> spo2_ListDatewise;
    std::optional<Meta> meta;

    // An absent or null list leaves the field unset, an empty array gives an
    // empty list; a list, an item or a value of another JSON kind fails the
    // whole decoding.
    static ResponseLawResultDatewiseSpo2 fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace law_datewiseDateSpo2

using law_datewiseDateSpo2::ResponseLawResultDatewiseSpo2;
