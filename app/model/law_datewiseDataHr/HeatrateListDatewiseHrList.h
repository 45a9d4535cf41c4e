#pragma once

#include "model/JsonModel.h"

namespace law_datewiseDataHr {

// One low reading: the reading (a whole number), its date-time and its state
// text.
class HeatrateListDatewiseHrList
{
public:
    std::optional<qint64> heat_rate_reading;
    std::optional<QString> lable;
    std::optional<QString> lable1;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static HeatrateListDatewiseHrList fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace law_datewiseDataHr
