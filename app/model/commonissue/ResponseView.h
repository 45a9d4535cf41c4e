#pragma once

#include "model/commonissue/Commonissues.h"
#include "model/commonissue/Meta.h"

namespace commonissue {

// The answer to a recorded view: the issue with its new view count.
class ResponseView
{
public:
    std::optional<Commonissues> commonissues;
    std::optional<Meta> meta;

    static ResponseView fromJson(const Json &json);
    Json toJson() const;
};

} // namespace commonissue

using commonissue::ResponseView;
