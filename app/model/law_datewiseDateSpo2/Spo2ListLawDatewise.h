#pragma once

#include "model/JsonModel.h"

namespace law_datewiseDateSpo2 {

// One low reading: the reading (a whole number), its date-time, a label and
// its state text.
class Spo2ListLawDatewise
{
public:
    std::optional<qint64> spo2_reading;
    std::optional<QString> created_date;
    std::optional<QString> lable;
    std::optional<QString> lable1;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static Spo2ListLawDatewise fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace law_datewiseDateSpo2
