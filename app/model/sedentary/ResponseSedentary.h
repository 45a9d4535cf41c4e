#pragma once

#include "model/sedentary/Addsedentaryafter.h"
#include "model/sedentary/Meta.h"

#include <vector>

namespace sedentary {

// The answer to a sedentary upload; code 1 of the envelope is success.
class ResponseSedentary
{
public:
    std::optional<Addsedentaryafter> addsedentaryafter;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseSedentary fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace sedentary

using sedentary::ResponseSedentary;
