/*
 * Decodes and re-encodes the note list answer: a list of ListNotes records and a note Meta
 * envelope, each optional.
 */
#include "model/note/ResponseNote.h"

namespace note {

ResponseNote ResponseNote::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseNote");
    ResponseNote response;
    response.listNotes = JsonModel::readList<ListNotes>(json, "listNotes");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseNote::toJson() const
{
    Json json = Json::object();
    // An unset list is left out rather than written as an empty array, so absent and empty stay
    // distinct.
    if (listNotes)
        json["listNotes"] = JsonModel::writeList(*listNotes);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace note
