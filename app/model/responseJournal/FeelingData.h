#pragma once

#include "model/JsonModel.h"

namespace responseJournal {

// The day's feeling and the texts about its readings, as the server writes
// them.
class FeelingData
{
public:
    std::optional<QString> feeling;
    std::optional<QString> hartrate;
    std::optional<QString> hartrateRemark;
    std::optional<QString> spo2;
    std::optional<QString> spo2Remark;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static FeelingData fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace responseJournal
