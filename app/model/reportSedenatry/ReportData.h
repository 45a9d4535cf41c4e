#pragma once

#include "model/JsonModel.h"

namespace reportSedenatry {

// One point: sedentary minutes and the point's two labels.
class ReportData
{
public:
    std::optional<qint64> sedentary;
    std::optional<QString> lable1;
    std::optional<QString> lable;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static ReportData fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace reportSedenatry
