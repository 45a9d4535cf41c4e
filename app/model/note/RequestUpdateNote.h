#pragma once

#include "model/JsonModel.h"

namespace note {

// The body of a note's update: the note as its detail gave it, the new title
// and text, and who changed it.
class RequestUpdateNote
{
public:
    std::optional<Json> note_id;
    std::optional<QString> note_title;
    std::optional<QString> note_content;
    std::optional<qint64> updated_by;

    // Every key in order, unset fields as null.
    Json toJson() const;
};

} // namespace note

using note::RequestUpdateNote;
