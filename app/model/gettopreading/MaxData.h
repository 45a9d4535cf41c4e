#pragma once

#include "model/JsonModel.h"

namespace gettopreading {

// The back end's summary of the user's stored readings: the figures that
// seed the live display texts.
class MaxData
{
public:
    std::optional<qint64> maxhartrate;
    std::optional<qint64> minhartrate;
    std::optional<qint64> avghartrate;
    std::optional<qint64> maxspo2;
    std::optional<qint64> minspo2;
    std::optional<qint64> avgspo2;
    std::optional<qint64> tophartrate;
    std::optional<qint64> topspo2;
    std::optional<QString> topcreated_date;
    std::optional<QString> topsedentary;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static MaxData fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace gettopreading

using gettopreading::MaxData;
