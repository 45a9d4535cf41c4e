#pragma once

#include "model/JsonModel.h"

namespace sedentary {

// The sedentary interval as the back end stored it.
class Addsedentaryafter
{
public:
    std::optional<qint64> sedentary_id;
    std::optional<QString> sedentaryStartDateTime;
    std::optional<QString> sedentaryEndDateTime;
    std::optional<qint64> user_id;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static Addsedentaryafter fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace sedentary

using sedentary::Addsedentaryafter;
