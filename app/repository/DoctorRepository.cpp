/*
 * Sends the doctor console's three requests through the shared client and decodes each answer;
 * none reads the stored user id, so the chosen user's id comes in as an argument.
 */
#include "repository/DoctorRepository.h"

#include "global/Diagnostics.h"
#include "networking/RecordGet.h"
#include "repository/QueryValue.h"

DoctorRepository::DoctorRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseDoctorChat> DoctorRepository::getDoctorList()
{
    // Each method copies the shared pointer so the client outlives the repository while the
    // request runs.
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString path = QStringLiteral("doctorChat/getalluserlistforchat");
    co_return co_await getRecord(*client, path, &ResponseDoctorChat::fromJson);
}

QCoro::Task<ResponseDoctorChatHistory> DoctorRepository::getChatList(QString userId)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // The same path as the patient history, keyed by the argument.
    const QString path = QStringLiteral("Chat/getChatHistoryFromUserID?user_id=") + queryValue(userId);
    // Each message converted as it is parsed: a conversation may be long.
    co_return co_await getRecord(*client, path, &ResponseDoctorChatHistory::fromJson, "chatHistoryList",
                                 &ResponseDoctorChatHistory::chatHistoryList);
}

QCoro::Task<ResponseDoctorNewChat> DoctorRepository::addchat(RequestDoctorChat request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json body = request.toJson();
    // Logged in its masked form before sending, so it shows even when the post fails.
    qCDebug(lcContent).noquote() << "addChatByAdmin" << Diagnostics::masked(body);
    const QString path = QStringLiteral("Chat/addChatByAdmin");
    const Json answer = co_await client->postToken(path, body);
    co_return ResponseDoctorNewChat::fromJson(answer);
}
