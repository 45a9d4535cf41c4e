#pragma once

#include "model/JsonModel.h"

#include <vector>

namespace place_details {

// One part of a place's address (street number, street, town...).
class AddressComponents
{
public:
    std::optional<QString> long_name;
    std::optional<QString> short_name;
    std::vector<QString> types; // required

    static AddressComponents fromJson(const Json &json);
    Json toJson() const;
};

} // namespace place_details
