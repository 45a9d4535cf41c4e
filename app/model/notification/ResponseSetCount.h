#pragma once

#include "model/notification/Meta.h"

namespace notification {

// The answer to marking the notifications seen: the envelope alone.
class ResponseSetCount
{
public:
    std::optional<Meta> meta;

    static ResponseSetCount fromJson(const Json &json);
    Json toJson() const;
};

} // namespace notification

using notification::ResponseSetCount;
