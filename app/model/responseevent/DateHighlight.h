#pragma once

#include "model/JsonModel.h"

namespace responseevent {

// One highlighted reading of a month: its SpO2, its date-time, the marker's
// texts and its kind.
class DateHighlight
{
public:
    std::optional<qint64> spo2_reading;
    std::optional<QString> created_date;
    std::optional<QString> lable;
    std::optional<QString> lable1;
    std::optional<QString> lable2;
    std::optional<qint64> type;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static DateHighlight fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace responseevent
