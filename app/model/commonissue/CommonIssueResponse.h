#pragma once

#include "model/commonissue/Listcommonissues.h"
#include "model/commonissue/Meta.h"

#include <vector>

namespace commonissue {

// The list of common issues. "listcommonissues" absent or null leaves no list
// at all; an empty array gives an empty list.
class CommonIssueResponse
{
public:
    std::optional<std::vector<Listcommonissues>> listcommonissues;
    std::optional<Meta> meta;

    static CommonIssueResponse fromJson(const Json &json);
    Json toJson() const;
};

} // namespace commonissue

using commonissue::CommonIssueResponse;
