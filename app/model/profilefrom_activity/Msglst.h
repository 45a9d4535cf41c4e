#pragma once

#include "model/JsonModel.h"

namespace profilefrom_activity {

// One line of the user's community activity.
class Msglst
{
public:
    std::optional<QString> msgString;
    std::optional<QString> photo_url;
    std::optional<QString> dateDiff; // the activity's age as the server words it
    std::optional<QString> gif_url;  // address of a GIF, or empty

    static Msglst fromJson(const Json &json);
    // All four keys, empty fields as null.
    Json toJson() const;
};

} // namespace profilefrom_activity

using profilefrom_activity::Msglst;
