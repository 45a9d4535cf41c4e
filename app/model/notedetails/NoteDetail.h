#pragma once

#include "model/JsonModel.h"

namespace notedetails {

// One note with the chat message it was made from and that message's author.
class NoteDetail
{
public:
    std::optional<qint64> note_id;
    std::optional<QString> message_details;
    std::optional<QString> note_title;
    std::optional<QString> note_content;
    std::optional<QString> note_date;
    std::optional<QString> username;
    std::optional<QString> user_type_name;
    std::optional<QString> photo_url;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static NoteDetail fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace notedetails

using notedetails::NoteDetail;
