#pragma once

#include "model/place_details/Result.h"

namespace place_details {

// The Places service's details of one place.
class ResponsePlaceDetails
{
public:
    // Present (and empty: its elements are not read) when the answer has the key.
    std::optional<std::vector<Json>> html_attributions;
    std::optional<Result> result;
    std::optional<QString> status;

    static ResponsePlaceDetails fromJson(const Json &json);
    // The keys in order; an absent list or object is left out.
    Json toJson() const;
};

} // namespace place_details

using place_details::ResponsePlaceDetails;
