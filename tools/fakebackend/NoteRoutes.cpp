/*
 * Serves the note endpoints of the fake back end, reading and writing the notes kept on each
 * FakeUser. Every handler takes the backend's data mutex before it touches users, so lookups and
 * changes to user.notes never overlap. addNote and updateNote check the JSON body's shape first,
 * outside the lock. ownNotes and the token lookup decide whose notes a request may see, sendList
 * builds both the plain and the searched list, and findNote serves the detail and update handlers.
 * The detail answer joins a note with the chat message it names through FakeChat::findMessage.
 */
#include "FakeAccounts.h"
#include "FakeChat.h"

// The notes a user keeps about chat messages: the list, a search, one note's
// detail (with the message it was made from), a new note and an update. A
// token reads and writes only its own user's notes. A search answer echoes
// the search text in meta.search, as the API does.

using FakeAccounts::authorizedUser;
using FakeAccounts::containsIgnoreCase;
using FakeAccounts::jsonObjectBody;
using FakeAccounts::parseInt;
using FakeAccounts::sendBadRequest;
using FakeAccounts::sendUnauthorized;
using FakeAccounts::utcTimestamp;
using FakeChat::refuse;

namespace {


// The user named by the query's user_id, when the token is that user's.
FakeUser *ownNotes(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // The token is checked first, so a missing or unknown token answers 401 even when user_id is
    // also missing.
    FakeUser *reader = authorizedUser(backend, request);
    if (!reader) {
        sendUnauthorized(response);
        return nullptr;
    }
    // A user_id that is absent and one that parseInt rejects both end as a 400; a valid number
    // that belongs to another user gets a 403 through refuse.
    const auto userId = request.has_param("user_id") ? parseInt(request.get_param_value("user_id")) : std::nullopt;
    if (!userId) {
        sendBadRequest(response, "user_id is required");
        return nullptr;
    }
    if (*userId != reader->userId) {
        refuse(response, 403, "You may read only your own notes");
        return nullptr;
    }
    return reader;
}

// The user's notes whose title or text contains the search (letter case
// ignored; empty: all), the latest first.
void sendList(FakeUser &user, const std::string &search, httplib::Response &response)
{
    FakeJson list = FakeJson::array();
    // Walking backwards puts the latest first, because addNote appends each new note at the end.
    for (auto it = user.notes.rbegin(); it != user.notes.rend(); ++it) {
        const FakeJson &note = *it;
        // A note matches when either field contains the search; with an empty search the test is
        // skipped and every note is listed.
        if (!search.empty() && !containsIgnoreCase(note["note_title"].get<std::string>(), search)
            && !containsIgnoreCase(note["note_content"].get<std::string>(), search))
            continue;
        list.push_back(note);
    }
    FakeJson meta = FakeBackend::envelope(1, "Success");
    // total counts the notes sent, not all of the user's notes: a search matching 2 of 5 notes
    // gives 2.
    meta["total"] = list.size();
    if (!search.empty())
        meta["search"] = search;
    FakeBackend::sendJson(response, FakeJson{{"listNotes", list}, {"meta", meta}});
}

void getList(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // The lock is held until the answer is built, since sendList reads user.notes by reference.
    std::lock_guard lock(backend.dataMutex());
    if (FakeUser *user = ownNotes(backend, request, response))
        sendList(*user, std::string(), response);
}

void searchList(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    if (FakeUser *user = ownNotes(backend, request, response))
        sendList(*user, request.has_param("searchBy") ? request.get_param_value("searchBy") : std::string(), response);
}

// The scan covers one user's notes only. It returns a pointer into user.notes that stays valid
// until that list is next changed, so callers use it while still holding the data mutex.
FakeJson *findNote(FakeUser &user, long long noteId)
{
    for (auto &note : user.notes)
        if (note["note_id"].get<long long>() == noteId)
            return &note;
    return nullptr;
}

void getDetail(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    // No user_id is asked for here: the note is looked up among the token's own notes, so another
    // user's note id answers "No data found" just like an unknown one.
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        sendUnauthorized(response);
        return;
    }
    const auto noteId = request.has_param("note_id") ? parseInt(request.get_param_value("note_id")) : std::nullopt;
    // A note_id that is missing or not a number skips the search and gives the same empty answer.
    const FakeJson *note = noteId ? findNote(*user, *noteId) : nullptr;
    if (!note) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "No data found")}});
        return;
    }
    // Defaults come from the note and its owner; message_details and photo_url stay empty when the
    // message cannot be found.
    FakeJson detail{{"note_id", (*note)["note_id"]},
                    {"message_details", ""},
                    {"note_title", (*note)["note_title"]},
                    {"note_content", (*note)["note_content"]},
                    {"note_date", (*note)["note_date"]},
                    {"username", user->username},
                    {"user_type_name", user->userTypeName},
                    {"photo_url", ""}};
    const FakeChat::Found found = FakeChat::findMessage(backend, (*note)["chat_id"].get<long long>());
    // When the chat message still exists, its author's name, type and photo replace the note
    // owner's, so the detail shows who wrote the message.
    if (found.message) {
        detail["message_details"] = (*found.message)["message_details"];
        detail["username"] = (*found.message)["username"];
        detail["user_type_name"] = (*found.message)["user_type_name"];
        detail["photo_url"] = (*found.message)["photo_url"];
    }
    FakeBackend::sendJson(response, FakeJson{{"noteDetail", detail}, {"meta", FakeBackend::envelope(1, "Success")}});
}

bool isNoteText(const FakeJson &body, const char *key)
{
    return body.contains(key) && body[key].is_string();
}

void addNote(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // The body is checked before the lock is taken; note_content is the one optional text and
    // defaults to an empty string.
    const auto body = jsonObjectBody(request);
    if (!body || !body->contains("user_id") || !(*body)["user_id"].is_number_integer() || !body->contains("chat_id")
        || !(*body)["chat_id"].is_number_integer() || !isNoteText(*body, "note_title") || !isNoteText(*body, "note_date")) {
        sendBadRequest(response, "Invalid request");
        return;
    }
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        sendUnauthorized(response);
        return;
    }
    // user_id must repeat the token's user; a mismatch is a 400 here, where the list routes answer
    // 403.
    if ((*body)["user_id"].get<long long>() != user->userId) {
        sendBadRequest(response, "user_id does not match the signed-in user");
        return;
    }
    const FakeChat::Found found = FakeChat::findMessage(backend, (*body)["chat_id"].get<long long>());
    // An unknown chat_id and a message the user may not read get the same answer.
    if (!found.message || !FakeChat::mayRead(*user, *found.owner)) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "The message was not found")}});
        return;
    }
    // Only the first 19 characters, the date and time to the second, are kept, so fractional
    // seconds or a zone suffix are dropped; a shorter text is kept whole.
    const std::string date = (*body)["note_date"].get<std::string>().substr(0, 19);
    // updated_date, updated_by and the deleted fields start null; updateNote later fills the
    // update pair.
    const FakeJson note{{"note_id", backend.nextId()},
                        {"user_id", user->userId},
                        {"chat_id", (*body)["chat_id"]},
                        {"community_con_id", 0},
                        {"note_title", (*body)["note_title"]},
                        {"note_content", isNoteText(*body, "note_content") ? (*body)["note_content"] : FakeJson("")},
                        {"note_date", date},
                        {"created_date", date},
                        {"created_by", user->userId},
                        {"updated_date", nullptr},
                        {"updated_by", nullptr},
                        {"deleted_date", nullptr},
                        {"deleted_by", nullptr},
                        {"token", nullptr}};
    user->notes.push_back(note);
    // The answer echoes the stored note, including the new note_id the client needs for later
    // detail or update calls.
    FakeBackend::sendJson(response, FakeJson{{"notes_obj", note}, {"meta", FakeBackend::envelope(1, "Note added successfully")}});
}

// An update needs a title; the server refuses an empty one.
void updateNote(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // Both note_title and note_content must be text, though either may still be empty at this
    // stage.
    const auto body = jsonObjectBody(request);
    if (!body || !body->contains("note_id") || !(*body)["note_id"].is_number_integer() || !isNoteText(*body, "note_title")
        || !isNoteText(*body, "note_content")) {
        sendBadRequest(response, "Invalid request");
        return;
    }
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        sendUnauthorized(response);
        return;
    }
    // Only the token's own notes are searched, so the note's owner needs no separate check.
    FakeJson *note = findNote(*user, (*body)["note_id"].get<long long>());
    if (!note) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "The note was not found")}});
        return;
    }
    // The not-found check comes first, so an unknown note sent with an empty title answers "The
    // note was not found"; only title, content and the update pair change below.
    if ((*body)["note_title"].get<std::string>().empty()) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Note title is required")}});
        return;
    }
    (*note)["note_title"] = (*body)["note_title"];
    (*note)["note_content"] = (*body)["note_content"];
    (*note)["updated_date"] = utcTimestamp();
    (*note)["updated_by"] = user->userId;
    // The answer carries only the envelope; unlike addNote, it does not echo the changed note.
    FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(1, "Note updated successfully")}});
}

} // namespace

void registerNoteRoutes(FakeBackend &backend)
{
    using FakeChat::bind;
    // Three reads are registered as GET and two writes as POST, each handler bound to this backend
    // through FakeChat::bind.
    backend.get("/api/note/GetListOfNote", bind(backend, getList));
    backend.get("/api/note/SearchListOfNote", bind(backend, searchList));
    backend.get("/api/note/getNoteDetail", bind(backend, getDetail));
    backend.post("/api/note/addnewnote", bind(backend, addNote));
    backend.post("/api/note/updateNote", bind(backend, updateNote));
}
