#pragma once

#include "model/note/ListNotes.h"

namespace notedetails {
// The note that the add request returns: the keys and kinds of a listed note.
using NotesObj = note::ListNotes;
} // namespace notedetails
