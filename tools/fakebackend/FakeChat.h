#pragma once

// The fake back end's chat data, shared by the chat routes, the note routes
// and the seed: a patient's conversation with the doctors is kept, newest
// first, in the patient's FakeUser::chatHistory, and every message of it
// carries the conversation's chat room id. Call everything with the data lock
// held.

#include "FakeBackend.h"

#include <optional>
#include <string>

namespace FakeChat {

// Answers a refusal: the envelope with code 0 and the message, and the status.
void refuse(httplib::Response &response, int status, const std::string &message);
// A route handler of the chat and note routes, bound to the back end.
using RouteHandler = void (*)(FakeBackend &, const httplib::Request &, httplib::Response &);
FakeBackend::Handler bind(FakeBackend &backend, RouteHandler handler);

// The conversation (chat room) of a patient.
int chatRoomOf(const FakeUser &user);
bool isDoctor(const FakeUser &user);
// The first doctor account, if any.
const FakeUser *doctor(FakeBackend &backend);

// A message record ("ChatHistoryList" keys) written by `author`.
FakeJson message(int chatId, const FakeUser &author, const std::string &text, const std::string &date,
                 int chatRoomId);
// Puts a new message at the front of the patient's conversation and returns it.
FakeJson post(FakeBackend &backend, FakeUser &patient, const FakeUser &author, const std::string &text,
              const std::string &date);

// Whether `reader` may read the conversation of `owner`: the owner, or a doctor.
bool mayRead(const FakeUser &reader, const FakeUser &owner);

struct Found
{
    FakeUser *owner = nullptr;
    FakeJson *message = nullptr;
};
// The message with the id, in whichever conversation holds it.
Found findMessage(FakeBackend &backend, long long chatId);
// The patient whose conversation has the chat room id.
FakeUser *findByChatRoom(FakeBackend &backend, long long chatRoomId);

// The automatic answer to a message: the first entry of a small keyword
// table whose keyword the text contains (letter case ignored), or nothing.
std::optional<std::string> autoReplyFor(const std::string &text);

// Adds the demo's patients and their conversations, and the demo user's
// notes; takes the data lock itself. Runs once, after the accounts' seed.
void seed(FakeBackend &backend);

} // namespace FakeChat
