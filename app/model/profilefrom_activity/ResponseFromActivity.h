#pragma once

#include "model/profilefrom_activity/Meta.h"
#include "model/profilefrom_activity/Msglst.h"

#include <vector>

namespace profilefrom_activity {

// The user's activity lines, by the user or in the user's conversations.
class ResponseFromActivity
{
public:
    std::optional<std::vector<Msglst>> msglst;
    std::optional<Meta> meta;

    static ResponseFromActivity fromJson(const Json &json);
    Json toJson() const;
};

} // namespace profilefrom_activity

using profilefrom_activity::ResponseFromActivity;
