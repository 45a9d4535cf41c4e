#pragma once

#include "model/JsonModel.h"

namespace maincommunity {

// The envelope of the community list searched from the "Ask" page. Every key
// takes any JSON value as it comes.
class Meta
{
public:
    std::optional<Json> message;
    std::optional<Json> status;
    std::optional<Json> code;
    std::optional<Json> total;
    std::optional<Json> search;
    std::optional<Json> per_page;
    std::optional<Json> current_page;

    static Meta fromJson(const Json &json);
    // The seven keys in this order, empty ones as null.
    Json toJson() const;
};

} // namespace maincommunity
