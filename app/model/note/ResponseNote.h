#pragma once

#include "model/note/ListNotes.h"
#include "model/note/Meta.h"

#include <vector>

namespace note {

// The user's notes, whole or searched. An answer without the list leaves it
// absent, not empty.
class ResponseNote
{
public:
    std::optional<std::vector<ListNotes>> listNotes;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseNote fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace note

using note::ResponseNote;
