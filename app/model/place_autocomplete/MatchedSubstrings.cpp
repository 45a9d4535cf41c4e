/*
 * Maps one matched part of a place suggestion between JSON and MatchedSubstrings as two integers.
 */
#include "model/place_autocomplete/MatchedSubstrings.h"

namespace place_autocomplete {

MatchedSubstrings MatchedSubstrings::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "MatchedSubstrings");
    MatchedSubstrings match;
    // A match on the first four typed characters has offset 0 and length 4, covering characters 0
    // to 3.
    match.length = JsonModel::readInt(json, "length");
    match.offset = JsonModel::readInt(json, "offset");
    return match;
}

Json MatchedSubstrings::toJson() const
{
    Json json = Json::object();
    json["length"] = JsonModel::write(length);
    json["offset"] = JsonModel::write(offset);
    return json;
}

} // namespace place_autocomplete
