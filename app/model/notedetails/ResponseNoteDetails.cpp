/*
 * Decodes and re-encodes the note detail answer. The record goes through NoteDetail::fromJson and
 * toJson, and the envelope goes through the notedetails Meta.
 */
#include "model/notedetails/ResponseNoteDetails.h"

namespace notedetails {

ResponseNoteDetails ResponseNoteDetails::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseNoteDetails");
    ResponseNoteDetails response;
    response.noteDetail = JsonModel::readObject<NoteDetail>(json, "noteDetail");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseNoteDetails::toJson() const
{
    Json json = Json::object();
    // Only set parts are written; an unset noteDetail produces no key at all, not null.
    if (noteDetail)
        json["noteDetail"] = noteDetail->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace notedetails
