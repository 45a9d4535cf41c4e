#pragma once

#include "model/JsonModel.h"

namespace reading_live {

// A reading as the back end stored it. Nothing reads it: the answer's
// envelope alone decides.
class Reading
{
public:
    std::optional<qint64> reading_id;
    std::optional<qint64> user_id;
    std::optional<QString> reading_date;
    std::optional<qint64> heart_rate;
    std::optional<qint64> spo2;
    std::optional<qint64> cnum;
    std::optional<qint64> fnum;
    std::optional<qint64> mnum;
    std::optional<QString> raw_1;
    std::optional<QString> raw_2;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static Reading fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace reading_live
