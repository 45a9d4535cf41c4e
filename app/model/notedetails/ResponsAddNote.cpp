/*
 * Decodes and re-encodes the answer to adding a note: the stored note, read by ListNotes rules
 * through the NotesObj alias, and a notedetails Meta.
 */
#include "model/notedetails/ResponsAddNote.h"

namespace notedetails {

ResponsAddNote ResponsAddNote::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponsAddNote");
    ResponsAddNote response;
    response.notes_obj = JsonModel::readObject<NotesObj>(json, "notes_obj");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponsAddNote::toJson() const
{
    Json json = Json::object();
    // Nested parts are written only when set, so an answer that lacked one stays without it.
    if (notes_obj)
        json["notes_obj"] = notes_obj->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace notedetails
