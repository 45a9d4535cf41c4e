#pragma once

#include "model/notedetails/Meta.h"

namespace notedetails {

// The answer to a note's update: the envelope alone.
class ResponseUpdateNote
{
public:
    std::optional<Meta> meta;

    static ResponseUpdateNote fromJson(const Json &json);
    // "meta" only when present.
    Json toJson() const;
};

} // namespace notedetails

using notedetails::ResponseUpdateNote;
