#pragma once

#include "model/response_save_profile/Data.h"
#include "model/response_save_profile/Meta.h"

namespace response_save_profile {

// The answer of a saved item's removal: the removed item and the envelope.
class ResponseSaveDelete
{
public:
    std::optional<Data> commonissuesSave;
    std::optional<Meta> meta;

    static ResponseSaveDelete fromJson(const Json &json);
    Json toJson() const;
};

} // namespace response_save_profile

using response_save_profile::ResponseSaveDelete;
