/*
 * Decodes place suggestions from an autocomplete answer. listFromAnswer takes the predictions
 * array and calls fromJson on each element. fromJson reads the texts, the matched parts through
 * MatchedSubstrings and the required types through readTextList.
 */
#include "model/place_autocomplete/Predictions.h"

#include "model/place_details/TextList.h"

namespace place_autocomplete {

Predictions Predictions::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "Predictions");
    Predictions prediction;
    prediction.description = JsonModel::readString(json, "description");
    prediction.matched_substrings = JsonModel::readList<MatchedSubstrings>(json, "matched_substrings");
    prediction.place_id = JsonModel::readString(json, "place_id");
    prediction.reference = JsonModel::readString(json, "reference");
    // A suggestion without a types array of texts throws here, and through listFromAnswer that
    // fails the whole list.
    prediction.types = place_details::readTextList(json, "types");
    return prediction;
}

Json Predictions::toJson() const
{
    Json json = Json::object();
    json["description"] = JsonModel::write(description);
    // Only the matched parts are left out when unset; the texts and types are always written.
    if (matched_substrings)
        json["matched_substrings"] = JsonModel::writeList(*matched_substrings);
    json["place_id"] = JsonModel::write(place_id);
    json["reference"] = JsonModel::write(reference);
    json["types"] = place_details::writeTextList(types);
    return json;
}

std::vector<Predictions> Predictions::listFromAnswer(const Json &answer)
{
    JsonModel::requireObject(answer, "autocomplete answer");
    const auto it = answer.find("predictions");
    // A missing key has no value to show, so the error reports null.
    if (it == answer.end() || !it->is_array())
        throw JsonTypeError("predictions", "List<dynamic>", it == answer.end() ? Json() : *it);
    std::vector<Predictions> list;
    // Elements are decoded in order; the first one that throws discards those already decoded.
    list.reserve(it->size());
    for (const Json &element : *it)
        list.push_back(fromJson(element));
    return list;
}

} // namespace place_autocomplete
