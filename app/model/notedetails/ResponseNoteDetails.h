#pragma once

#include "model/notedetails/NoteDetail.h"
#include "model/notedetails/Meta.h"

namespace notedetails {

// The answer of the note detail request.
class ResponseNoteDetails
{
public:
    std::optional<NoteDetail> noteDetail;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponseNoteDetails fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace notedetails

using notedetails::ResponseNoteDetails;
