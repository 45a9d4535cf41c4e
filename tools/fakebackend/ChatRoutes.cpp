/*
 * Serves the fake backend's chat routes. Each handler holds the backend's data mutex for the whole
 * request and checks the bearer token through authorizedUser before reading any conversation. The
 * three routes that read a conversation named in the query share readableConversation, which also
 * sends the refusal, so they simply return on null. Every new message, whether a patient's, a
 * doctor's or an automatic answer, goes into the conversation through FakeChat::post.
 * registerChatRoutes binds each handler to its path through FakeChat::bind.
 */
#include "FakeAccounts.h"
#include "FakeChat.h"

// The patient chat and the doctor console: a patient's conversation with the
// doctors, its reload and search, the automatic keyword answers, one message's
// detail, sending as the patient and as the doctor, and the doctor's list of
// patients who chat. Every route checks the bearer token: a patient's token
// reads and writes only that patient's conversation; a doctor's reads any.

using FakeAccounts::authorizedUser;
using FakeAccounts::containsIgnoreCase;
using FakeAccounts::envelopeB;
using FakeAccounts::jsonObjectBody;
using FakeAccounts::parseInt;
using FakeAccounts::sendBadRequest;
using FakeAccounts::sendUnauthorized;
using FakeAccounts::utcTimestamp;
using FakeChat::refuse;

namespace {


// An absent value and one parseInt rejects both give nullopt, so "abc" is reported by the caller
// as "is required".
std::optional<long long> integerParam(const httplib::Request &request, const char *name)
{
    if (!request.has_param(name))
        return std::nullopt;
    const auto value = parseInt(request.get_param_value(name));
    return value ? std::optional<long long>(*value) : std::nullopt;
}

// The conversation named by the query's user_id, when the token may read it;
// otherwise answers the refusal and gives null. Call with the data lock held.
FakeUser *readableConversation(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const FakeUser *reader = authorizedUser(backend, request);
    if (!reader) {
        sendUnauthorized(response);
        return nullptr;
    }
    const auto userId = integerParam(request, "user_id");
    if (!userId) {
        sendBadRequest(response, "user_id is required");
        return nullptr;
    }
    FakeUser *owner = backend.findUserById(int(*userId));
    if (!owner) {
        // A missing owner is answered before the permission check, with a failure meta but no
        // error status.
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "No data found")}});
        return nullptr;
    }
    if (!FakeChat::mayRead(*reader, *owner)) {
        refuse(response, 403, "You may read only your own conversation");
        return nullptr;
    }
    return owner;
}

void getChatHistory(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *owner = readableConversation(backend, request, response);
    if (!owner)
        return;
    // Written where the conversation lies (copying a long one into the
    // answer's JSON first cost more than writing it out), and kept while the
    // conversation stays the same: writing 10,000 messages took longer than
    // the app's reading them.
    const auto write = [owner] {
        return "{\"chatHistoryList\":" + owner->chatHistory.dump() + ",\"meta\":"
            + FakeBackend::envelope(1, "Success").dump() + "}";
    };
    // The status is set directly because the body is already JSON text and does not go through
    // sendJson.
    response.status = 200;
    // The key holds the owner's id, e.g. "chatHistory/7"; write is passed uncalled, so the text is
    // built only when keptText runs it.
    response.set_content(backend.keptText("chatHistory/" + std::to_string(owner->userId), owner->chatHistory, write),
                         "application/json; charset=utf-8");
}

// The messages after LastLoadedChatId whose text contains Search (letter case
// ignored; an empty search takes every message), newest first.
void addChatInList(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *owner = readableConversation(backend, request, response);
    if (!owner)
        return;
    // Only chat_ids above this value are listed: with chat_ids 5, 6 and 7 and LastLoadedChatId 6,
    // only message 7 is kept; 0 keeps every positive id.
    const auto lastLoaded = integerParam(request, "LastLoadedChatId");
    if (!lastLoaded) {
        sendBadRequest(response, "LastLoadedChatId is required");
        return;
    }
    const std::string search = request.has_param("Search") ? request.get_param_value("Search") : std::string();
    FakeJson list = FakeJson::array();
    for (const auto &record : owner->chatHistory) {
        if (record["chat_id"].get<long long>() <= *lastLoaded)
            continue;
        if (!search.empty() && !containsIgnoreCase(record["message_details"].get<std::string>(), search))
            continue;
        list.push_back(record);
    }
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["total"] = list.size();
    // The search is echoed back, or null when none was given.
    meta["search"] = search.empty() ? FakeJson(nullptr) : FakeJson(search);
    FakeBackend::sendJson(response, FakeJson{{"chatHistoryList", list}, {"meta", meta}});
}

// The automatic answer: when the text holds a keyword of the table, the
// answer is written into the conversation as the doctor's and listed; else
// the list is empty.
void getChatAutoReply(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    FakeUser *owner = readableConversation(backend, request, response);
    if (!owner)
        return;
    // A missing strForSearch is treated as empty text.
    const std::string text = request.has_param("strForSearch") ? request.get_param_value("strForSearch") : "";
    FakeJson list = FakeJson::array();
    const FakeUser *doctor = FakeChat::doctor(backend);
    // Nothing is posted or listed when no keyword matches or no doctor account is found.
    if (const auto answer = FakeChat::autoReplyFor(text); answer && doctor) {
        const FakeUser author = *doctor;
        list.push_back(FakeChat::post(backend, *owner, author, *answer, utcTimestamp()));
    }
    FakeBackend::sendJson(response, FakeJson{{"chatHistoryList", list}, {"meta", FakeBackend::envelope(1, "Success")}});
}

void getChatDetail(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *reader = authorizedUser(backend, request);
    if (!reader) {
        sendUnauthorized(response);
        return;
    }
    const auto chatId = integerParam(request, "chat_id");
    if (!chatId) {
        sendBadRequest(response, "chat_id is required");
        return;
    }
    // An unknown chat_id and a message the reader may not read get the same "No data found", so
    // the reply does not tell them apart.
    const FakeChat::Found found = FakeChat::findMessage(backend, *chatId);
    if (!found.message || !FakeChat::mayRead(*reader, *found.owner)) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "No data found")}});
        return;
    }
    const FakeJson &record = *found.message;
    // Only these six fields are copied from the stored message.
    const FakeJson detail{{"chat_id", record["chat_id"]},
                          {"message_date", record["message_date"]},
                          {"message_details", record["message_details"]},
                          {"username", record["username"]},
                          {"photo_url", record["photo_url"]},
                          {"user_type_name", record["user_type_name"]}};
    FakeBackend::sendJson(response, FakeJson{{"chatDetail", detail}, {"meta", FakeBackend::envelope(1, "Success")}});
}

bool isText(const FakeJson &body, const char *key)
{
    // contains is checked first because indexing a const JSON object with a missing key is not
    // allowed.
    return body.contains(key) && body[key].is_string();
}

bool isInteger(const FakeJson &body, const char *key)
{
    return body.contains(key) && body[key].is_number_integer();
}

// The server keeps its own time form, without fractions or the zone letter.
std::string serverTime(const FakeJson &body)
{
    // Keeps the first 19 characters, the YYYY-MM-DDTHH:MM:SS part; a shorter string is kept whole.
    return body["message_date"].get<std::string>().substr(0, 19);
}

void addChat(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    // The body's shape is checked before the lock is taken.
    if (!body || !isInteger(*body, "user_id") || !isText(*body, "message_details") || !isText(*body, "message_date")) {
        sendBadRequest(response, "Invalid request");
        return;
    }
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        sendUnauthorized(response);
        return;
    }
    // The body's user_id must be the token's own user, so a patient can post only into their own
    // conversation.
    if ((*body)["user_id"].get<long long>() != user->userId) {
        sendBadRequest(response, "user_id does not match the signed-in user");
        return;
    }
    // An empty message is refused with a failure meta but no error status.
    if ((*body)["message_details"].get<std::string>().empty()) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Message is required")}});
        return;
    }
    const FakeUser author = *user;
    // The patient is both the conversation's owner and the author, and the date is the body's,
    // trimmed by serverTime.
    const FakeJson record =
        FakeChat::post(backend, *user, author, (*body)["message_details"].get<std::string>(), serverTime(*body));
    FakeBackend::sendJson(response, FakeJson{{"chat", record}, {"meta", FakeBackend::envelope(1, "Chat added successfully")}});
}

// The doctor's list: every patient with a conversation, the latest first.
void getUserListForChat(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *reader = authorizedUser(backend, request);
    if (!reader) {
        sendUnauthorized(response);
        return;
    }
    if (!FakeChat::isDoctor(*reader)) {
        FakeBackend::sendJson(response, envelopeB(0, "Only doctors can list the conversations"), 403);
        return;
    }
    std::vector<const FakeUser *> patients;
    // Only non-doctors with at least one message are listed; the empty check also keeps front()
    // valid in the sort below.
    for (const auto &user : backend.users())
        if (!FakeChat::isDoctor(user) && !user.chatHistory.empty())
            patients.push_back(&user);
    // Dates are compared as text, and stable_sort keeps the users' list order when two first
    // messages share a date.
    std::stable_sort(patients.begin(), patients.end(), [](const FakeUser *a, const FakeUser *b) {
        return a->chatHistory.front()["message_date"].get<std::string>()
            > b->chatHistory.front()["message_date"].get<std::string>();
    });
    FakeJson data = FakeJson::array();
    for (const FakeUser *patient : patients) {
        const auto name = patient->profile.find("name");
        // The name falls back to the username only when the profile has no "name" key; an empty
        // name, as registration stores it, is sent as is.
        data.push_back(FakeJson{{"chat_room_id", FakeChat::chatRoomOf(*patient)},
                                {"user_id", patient->userId},
                                {"name", name != patient->profile.end() ? *name : FakeJson(patient->username)}});
    }
    FakeJson meta = envelopeB(1, "Success");
    meta["total"] = data.size();
    FakeBackend::sendJson(response, FakeJson{{"data", data}, {"meta", meta}});
}

void addChatByAdmin(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body || !isInteger(*body, "user_id") || !isInteger(*body, "chat_room_id")
        || !isText(*body, "message_details") || !isText(*body, "message_date")) {
        FakeBackend::sendJson(response, envelopeB(0, "Invalid request"), 400);
        return;
    }
    std::lock_guard lock(backend.dataMutex());
    FakeUser *doctor = authorizedUser(backend, request);
    if (!doctor) {
        sendUnauthorized(response);
        return;
    }
    if (!FakeChat::isDoctor(*doctor)) {
        FakeBackend::sendJson(response, envelopeB(0, "Only doctors can answer here"), 403);
        return;
    }
    // user_id must be the doctor's own id; the patient is found by chat_room_id instead.
    if ((*body)["user_id"].get<long long>() != doctor->userId) {
        FakeBackend::sendJson(response, envelopeB(0, "user_id does not match the signed-in user"), 400);
        return;
    }
    FakeUser *patient = FakeChat::findByChatRoom(backend, (*body)["chat_room_id"].get<long long>());
    if (!patient) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(0, "No such conversation")}});
        return;
    }
    if ((*body)["message_details"].get<std::string>().empty()) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(0, "Message is required")}});
        return;
    }
    const FakeUser author = *doctor;
    // The message goes into the patient's conversation with the doctor as its author.
    const FakeJson record =
        FakeChat::post(backend, *patient, author, (*body)["message_details"].get<std::string>(), serverTime(*body));
    FakeBackend::sendJson(response, FakeJson{{"chat", record}, {"meta", envelopeB(1, "Chat added successfully")}});
}

} // namespace

void registerChatRoutes(FakeBackend &backend)
{
    using FakeChat::bind;
    // Each handler is bound to this backend, which must outlive the routes.
    backend.get("/api/Chat/getChatHistoryFromUserID", bind(backend, getChatHistory));
    backend.get("/api/Chat/AddChatInList", bind(backend, addChatInList));
    backend.get("/api/Chat/getChatAutoReply", bind(backend, getChatAutoReply));
    backend.get("/api/Chat/getChatDetailFromChatId", bind(backend, getChatDetail));
    backend.post("/api/Chat/addchat", bind(backend, addChat));
    backend.get("/api/doctorChat/getalluserlistforchat", bind(backend, getUserListForChat));
    backend.post("/api/Chat/addChatByAdmin", bind(backend, addChatByAdmin));
}
