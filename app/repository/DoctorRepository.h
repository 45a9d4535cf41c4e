#pragma once

// The gateway to the doctor console's endpoints of the REST API: the users
// who chat, one user's conversation, and the doctor's message into it. Each
// operation sends one request through the repository's own ApiBaseHelper
// (which adds the stored token) and decodes the answer; it catches nothing,
// and the caller judges the envelope's code (1 is success). Query values are
// percent-encoded.
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/doctor_chat/ResponseDoctorChat.h"
#include "model/doctor_chat_history/RequestDoctorChat.h"
#include "model/doctor_chat_history/ResponseDoctorChatHistory.h"
#include "model/doctor_chat_history/ResponseDoctorNewChat.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class DoctorRepository
{
public:
    explicit DoctorRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // GET doctorChat/getalluserlistforchat.
    QCoro::Task<ResponseDoctorChat> getDoctorList();
    // GET Chat/getChatHistoryFromUserID?user_id=<userId>: the conversation of
    // the user the doctor chose (the endpoint of the patient's own history).
    QCoro::Task<ResponseDoctorChatHistory> getChatList(QString userId);
    // POST Chat/addChatByAdmin with the token and the request as the body.
    QCoro::Task<ResponseDoctorNewChat> addchat(RequestDoctorChat request);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
