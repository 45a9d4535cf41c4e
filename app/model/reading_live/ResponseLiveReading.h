#pragma once

#include "model/reading_live/Meta.h"
#include "model/reading_live/Reading.h"

#include <vector>

namespace reading_live {

// The answer to a reading upload; code 1 of the envelope is success.
class ResponseLiveReading
{
public:
    std::optional<Reading> reading;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseLiveReading fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace reading_live

using reading_live::ResponseLiveReading;
