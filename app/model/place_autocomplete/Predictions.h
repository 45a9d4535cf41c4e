#pragma once

#include "model/place_autocomplete/MatchedSubstrings.h"

#include <vector>

namespace place_autocomplete {

// One place suggestion of the Places autocomplete answer.
class Predictions
{
public:
    std::optional<QString> description;
    std::optional<std::vector<MatchedSubstrings>> matched_substrings;
    std::optional<QString> place_id;
    std::optional<QString> reference;
    std::vector<QString> types; // required

    static Predictions fromJson(const Json &json);
    // The keys in order; an absent list is left out.
    Json toJson() const;

    // The "predictions" array of an autocomplete answer; an answer without
    // the array, or an element that breaks the model, fails.
    static std::vector<Predictions> listFromAnswer(const Json &answer);
};

} // namespace place_autocomplete

using place_autocomplete::Predictions;
