#pragma once

#include "model/JsonModel.h"

namespace spo2Statatics {

// Lowest, highest and average SpO2 of a period, the period's text and the back
// end's remark.
class Spo2StatisticsDatewise
{
public:
    std::optional<qint64> maxspo2;
    std::optional<qint64> minspo2;
    std::optional<qint64> avgspo2;
    std::optional<QString> duration;
    std::optional<QString> remark;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static Spo2StatisticsDatewise fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace spo2Statatics
