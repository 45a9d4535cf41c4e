#pragma once

#include "model/response_save_profile/Data.h"
#include "model/response_save_profile/Meta.h"

#include <vector>

namespace response_save_profile {

// The user's saved items. "data" absent or null leaves no list at all; an
// empty array gives an empty list.
class ResponseProfileSaveList
{
public:
    std::optional<std::vector<Data>> data;
    std::optional<Meta> meta;

    static ResponseProfileSaveList fromJson(const Json &json);
    Json toJson() const;
};

} // namespace response_save_profile

using response_save_profile::ResponseProfileSaveList;
