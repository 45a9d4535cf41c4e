/*
 * Builds each chat endpoint's path, adds the stored user id where the query needs it, sends one
 * request through the shared client and decodes the answer into the chat records. Each method
 * copies the client pointer before its first suspension.
 */
#include "repository/ChatRepository.h"

#include "global/Diagnostics.h"
#include "networking/RecordGet.h"
#include "repository/QueryValue.h"
#include "repository/StoredUserRequest.h"

namespace {

// A list of messages, each converted as it is parsed: a conversation may be
// long.
QCoro::Task<ResponseChat> getMessages(ApiBaseHelper &client, QString path)
{
    // Holds the client only by reference: every caller keeps its shared copy alive across the
    // co_await on this task.
    return getRecord(client, std::move(path), &ResponseChat::fromJson, "chatHistoryList",
                     &ResponseChat::chatHistoryList);
}

} // namespace

ChatRepository::ChatRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseChat> ChatRepository::getchathistory()
{
    // Copied before awaiting the user id, since this object may be destroyed during that
    // suspension.
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString userId = co_await StoredUserRequest::userId();
    const QString path = QStringLiteral("Chat/getChatHistoryFromUserID?user_id=") + queryValue(userId);
    co_return co_await getMessages(*client, path);
}

QCoro::Task<ResponseChat> ChatRepository::getchatUpend(QString lastLoadedId, QString search)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString userId = co_await StoredUserRequest::userId();
    // User id 7, last id 120 and search flu give ...?user_id=7&LastLoadedChatId=120&Search=flu.
    const QString path = QStringLiteral("Chat/AddChatInList?user_id=") + queryValue(userId)
        + QStringLiteral("&LastLoadedChatId=") + queryValue(lastLoadedId) + QStringLiteral("&Search=")
        + queryValue(search);
    co_return co_await getMessages(*client, path);
}

QCoro::Task<ResponseChat> ChatRepository::getChatAutoReply(QString message)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString userId = co_await StoredUserRequest::userId();
    // Here the user id goes last, after the message.
    const QString path = QStringLiteral("Chat/getChatAutoReply?strForSearch=") + queryValue(message)
        + QStringLiteral("&user_id=") + queryValue(userId);
    co_return co_await getMessages(*client, path);
}

QCoro::Task<ResponseChatDetails> ChatRepository::getChatDetails(QString chatId)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString path = QStringLiteral("Chat/getChatDetailFromChatId?chat_id=") + queryValue(chatId);
    // The copy keeps the client alive for getRecord, which receives only a reference.
    co_return co_await getRecord(*client, path, &ResponseChatDetails::fromJson);
}

QCoro::Task<ResponseUserChat> ChatRepository::addChat(RequestChat request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json body = request.toJson();
    // Logged before sending, so it appears even when the request fails.
    qCDebug(lcContent).noquote() << "addchat" << Diagnostics::masked(body);
    const Json answer = co_await client->postToken(QStringLiteral("Chat/addchat"), body);
    co_return ResponseUserChat::fromJson(answer);
}
