#pragma once

#include "model/law_datewiseDataHr/HeatrateListDatewiseHrList.h"
#include "model/law_datewiseDataHr/Meta.h"

#include <vector>

namespace law_datewiseDataHr {

// The low heart-rate readings of a period; code 1 of the envelope is success.
class ResponseLawResultDatewiseHr
{
public:
    std::optional<std::vector<HeatrateListDatewiseHrList>> heatrate_ListDatewiseList;
    std::optional<Meta> meta;

    // An absent or null list leaves the field unset, an empty array gives an
    // empty list; a list, an item or a value of another JSON kind fails the
    // whole decoding.
    static ResponseLawResultDatewiseHr fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace law_datewiseDataHr

using law_datewiseDataHr::ResponseLawResultDatewiseHr;
