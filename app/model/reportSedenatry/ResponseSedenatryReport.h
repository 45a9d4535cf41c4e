#pragma once

#include "model/reportSedenatry/ReportData.h"
#include "model/reportSedenatry/Meta.h"

#include <vector>

namespace reportSedenatry {

// The sedentary time of a period, point by point; code 1 of the envelope is
// success.
class ResponseSedenatryReport
{
public:
    std::optional<std::vector<ReportData>> reportData;
    std::optional<Meta> meta;

    // An absent or null list leaves the field unset, an empty array gives an
    // empty list; a list, an item or a value of another JSON kind fails the
    // whole decoding.
    static ResponseSedenatryReport fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace reportSedenatry

using reportSedenatry::ResponseSedenatryReport;
