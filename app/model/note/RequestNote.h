#pragma once

#include "model/JsonModel.h"

namespace note {

// The body of a new note made from a chat message. "note_id" and
// "community_con_id" are always 0; "chat_id" goes out as the chat answer gave
// it; both dates are the moment of saving (UTC, ISO 8601).
class RequestNote
{
public:
    std::optional<qint64> user_id;
    std::optional<Json> chat_id;
    std::optional<QString> note_title;
    std::optional<QString> note_content;
    std::optional<QString> note_date;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;

    // Every key in order, unset fields as null.
    Json toJson() const;
};

} // namespace note

using note::RequestNote;
