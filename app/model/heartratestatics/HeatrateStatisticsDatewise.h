#pragma once

#include "model/JsonModel.h"

namespace heartratestatics {

// Lowest, highest and average heart rate of a period, the period's text and
// the back end's remark.
class HeatrateStatisticsDatewise
{
public:
    std::optional<qint64> maxhartrate;
    std::optional<qint64> minhartrate;
    std::optional<qint64> avghartrate;
    std::optional<QString> duration;
    std::optional<QString> remark;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static HeatrateStatisticsDatewise fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace heartratestatics
