#pragma once

#include "model/JsonModel.h"

namespace heartrate {

// One reading of the period. The reading may come as a number or as text and
// is kept as it came.
class HeatrateListDatewiseList
{
public:
    std::optional<Json> heat_rate_reading;
    std::optional<QString> lable;
    std::optional<QString> lable1;
    std::optional<QString> lable2;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static HeatrateListDatewiseList fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace heartrate
