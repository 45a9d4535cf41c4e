#pragma once

#include "model/JsonModel.h"

namespace place_autocomplete {

// The part of a suggestion that matched the typed text.
class MatchedSubstrings
{
public:
    std::optional<qint64> length;
    std::optional<qint64> offset;

    static MatchedSubstrings fromJson(const Json &json);
    Json toJson() const;
};

} // namespace place_autocomplete
