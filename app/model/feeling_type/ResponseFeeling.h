#pragma once

#include "model/feeling_type/Meta.h"
#include "model/feeling_type/ObjAddHowIFeeling.h"

namespace feeling_type {

// The answer to a feeling upload; code 1 of the envelope is success.
class ResponseFeeling
{
public:
    std::optional<ObjAddHowIFeeling> obj_add_how_I_feeling;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponseFeeling fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace feeling_type

using feeling_type::ResponseFeeling;
