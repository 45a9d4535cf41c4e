#pragma once

#include "model/JsonModel.h"

namespace feeling_type {

// The feeling as the back end stored it: the keys of the request.
class ObjAddHowIFeeling
{
public:
    std::optional<qint64> feeling_id;
    std::optional<qint64> user_id;
    std::optional<qint64> type;
    std::optional<QString> record_date;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static ObjAddHowIFeeling fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace feeling_type

using feeling_type::ObjAddHowIFeeling;
