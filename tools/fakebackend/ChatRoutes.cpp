#include "FakeAccounts.h"

// The patient chat: the history of a user's conversation with the doctors
// and sending a message into it. The demo user's conversation starts with a
// few seeded messages.

using namespace FakeAccounts;

namespace {

FakeJson chatMessage(int chatId, const FakeUser &author, const std::string &text, const std::string &date,
                     int chatRoomId)
{
    const auto photo = author.profile.find("photo_url");
    return FakeJson{{"chat_id", chatId},
                    {"user_id", author.userId},
                    {"message_details", text},
                    {"message_date", date},
                    {"username", author.username},
                    {"user_type_name", author.userTypeName},
                    {"photo_url", photo == author.profile.end() ? FakeJson("") : *photo},
                    {"chat_room_id", chatRoomId}};
}

int chatRoomOf(const FakeUser &user)
{
    const auto room = user.profile.find("chat_room_id");
    return room != user.profile.end() && room->is_number_integer() ? room->get<int>() : 900 + user.userId;
}

// The demo user's conversation with the doctor; call with the data lock held.
void seedConversation(FakeBackend &backend, FakeUser &user)
{
    if (user.chatHistorySeeded)
        return;
    user.chatHistorySeeded = true;
    if (user.username != "demo")
        return;
    const FakeUser *doctor = nullptr;
    for (const auto &candidate : backend.users())
        if (candidate.userTypeId == 6)
            doctor = &candidate;
    if (!doctor)
        return;
    const int room = chatRoomOf(user);
    const struct
    {
        bool fromDoctor;
        const char *text;
        std::int64_t ageSeconds;
    } lines[] = {
        {false, "Hello doctor, my SpO2 dropped to 92 on the stairs this morning. Should I worry?", 3 * 86400 + 600},
        {true, "Hello Alex. A short dip on exertion is common with COPD. Did it recover within a minute or two?",
         3 * 86400},
        {false, "Yes, it was back at 96 after about a minute of rest.", 2 * 86400 + 7200},
        {true, "That is reassuring. Keep pacing yourself and tell me if it stays below 92 at rest.", 2 * 86400},
        {false, "Thank you, I will keep the monitor on during my walks.", 86400},
    };
    // Newest first, as the API lists them.
    for (auto it = std::rbegin(lines); it != std::rend(lines); ++it) {
        const FakeUser &author = it->fromDoctor ? *doctor : user;
        user.chatHistory.push_back(
            chatMessage(backend.nextId(), author, it->text, utcTimestamp(-it->ageSeconds), room));
    }
}

void getChatHistory(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    if (!authorizedUser(backend, request)) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Unauthorized: the token is missing or invalid"),
                              401);
        return;
    }
    const auto userId = request.has_param("user_id") ? parseInt(request.get_param_value("user_id")) : std::nullopt;
    if (!userId) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "user_id is required"), 400);
        return;
    }
    FakeUser *user = backend.findUserById(*userId);
    if (!user) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "No data found")}});
        return;
    }
    seedConversation(backend, *user);
    FakeBackend::sendJson(response,
                          FakeJson{{"chatHistoryList", user->chatHistory}, {"meta", FakeBackend::envelope(1, "Success")}});
}

void addChat(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    const bool valid = body && body->contains("user_id") && (*body)["user_id"].is_number_integer()
        && body->contains("message_details") && (*body)["message_details"].is_string()
        && body->contains("message_date") && (*body)["message_date"].is_string();
    if (!valid) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Invalid request"), 400);
        return;
    }
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Unauthorized: the token is missing or invalid"),
                              401);
        return;
    }
    if ((*body)["user_id"].get<int>() != user->userId) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "user_id does not match the signed-in user"), 400);
        return;
    }
    seedConversation(backend, *user);
    // The server keeps its own time form, without the zone letter.
    const std::string date = (*body)["message_date"].get<std::string>().substr(0, 19);
    const FakeJson message =
        chatMessage(backend.nextId(), *user, (*body)["message_details"].get<std::string>(), date, chatRoomOf(*user));
    user->chatHistory.insert(user->chatHistory.begin(), message);
    FakeBackend::sendJson(response, FakeJson{{"chat", message}, {"meta", FakeBackend::envelope(1, "Chat added successfully")}});
}

} // namespace

void registerChatRoutes(FakeBackend &backend)
{
    backend.get("/api/Chat/getChatHistoryFromUserID",
                [&backend](const httplib::Request &request, httplib::Response &response) {
                    getChatHistory(backend, request, response);
                });
    backend.post("/api/Chat/addchat", [&backend](const httplib::Request &request, httplib::Response &response) {
        addChat(backend, request, response);
    });
}
