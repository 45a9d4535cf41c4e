#pragma once

#include "model/responseevent/DateHighlight.h"
#include "model/responseevent/Meta.h"

#include <vector>

namespace responseevent {

// The highlighted days of one month; code 1 of the envelope is success.
class ResponseHighLightDate
{
public:
    std::optional<std::vector<DateHighlight>> dateHighlight;
    std::optional<Meta> meta;

    // An absent or null list leaves the field unset, an empty array gives an
    // empty list; a list, an item or a value of another JSON kind fails the
    // whole decoding.
    static ResponseHighLightDate fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace responseevent

using responseevent::ResponseHighLightDate;
