#pragma once

#include "model/place_details/AddressComponents.h"
#include "model/place_details/Geometry.h"

#include <vector>

namespace place_details {

// The place of a details answer.
class Result
{
public:
    std::optional<std::vector<AddressComponents>> address_components;
    std::optional<QString> adr_address;
    std::optional<QString> formatted_address;
    std::optional<Geometry> geometry;
    std::optional<QString> icon;
    std::optional<QString> icon_background_color;
    std::optional<QString> icon_mask_base_uri;
    std::optional<QString> name;
    std::optional<QString> place_id;
    std::optional<QString> reference;
    std::vector<QString> types; // required
    std::optional<QString> url;
    std::optional<qint64> utc_offset;
    std::optional<QString> vicinity;

    static Result fromJson(const Json &json);
    // The keys in order; an absent list or object is left out.
    Json toJson() const;
};

} // namespace place_details
