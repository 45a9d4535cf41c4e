#pragma once

#include "model/JsonModel.h"

namespace sedentary_statistics {

// Shortest, longest and total sedentary time and the period's text, all as the
// server writes them.
class SedentaryStatistic
{
public:
    std::optional<QString> shortest;
    std::optional<QString> longest;
    std::optional<QString> total;
    std::optional<QString> duration;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static SedentaryStatistic fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace sedentary_statistics
