#pragma once

#include "model/JsonModel.h"

namespace note {

// One note of the user's list (and, with the same keys, the note that the
// add request returns).
class ListNotes
{
public:
    std::optional<qint64> note_id;
    std::optional<qint64> user_id;
    std::optional<qint64> chat_id;
    std::optional<qint64> community_con_id;
    std::optional<QString> note_title;
    std::optional<QString> note_content;
    std::optional<QString> note_date;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;
    std::optional<QString> token;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static ListNotes fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace note

using note::ListNotes;
