#pragma once

#include "model/JsonModel.h"

namespace spo2list {

// One reading of the period (a whole number) with its date and labels.
class Spo2ListDatewise
{
public:
    std::optional<qint64> spo2_reading;
    std::optional<QString> created_date;
    std::optional<QString> lable;
    std::optional<QString> lable1;
    std::optional<QString> lable2;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static Spo2ListDatewise fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace spo2list
