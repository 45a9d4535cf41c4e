#pragma once

#include "model/tag_model/TagList.h"
#include "model/tag_model/Meta.h"

#include <vector>

namespace tag_model {

// Every topic, in the server's order.
class ReponseTag
{
public:
    std::optional<std::vector<TagList>> tagList;
    std::optional<Meta> meta;

    static ReponseTag fromJson(const Json &json);
    Json toJson() const;
};

} // namespace tag_model

using tag_model::ReponseTag;
