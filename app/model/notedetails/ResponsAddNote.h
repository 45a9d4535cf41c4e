#pragma once

#include "model/notedetails/NotesObj.h"
#include "model/notedetails/Meta.h"

namespace notedetails {

// The answer to a new note: the note as stored.
class ResponsAddNote
{
public:
    std::optional<NotesObj> notes_obj;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponsAddNote fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace notedetails

using notedetails::ResponsAddNote;
