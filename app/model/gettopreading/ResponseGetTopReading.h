#pragma once

#include "model/gettopreading/MaxData.h"
#include "model/gettopreading/Meta.h"

#include <vector>

namespace gettopreading {

// The top reading's answer; code 1 of the envelope is success.
class ResponseGetTopReading
{
public:
    std::optional<MaxData> maxData;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseGetTopReading fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace gettopreading

using gettopreading::ResponseGetTopReading;
