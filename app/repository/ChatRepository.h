#pragma once

// The gateway to the patient chat endpoints of the REST API: the user's chat
// history, the reload and search of messages, the server's automatic answer,
// the detail of one message and sending a message. Each operation sends one
// request through the repository's own ApiBaseHelper (which adds the stored
// token) and decodes the answer; it catches nothing, and the caller judges
// the envelope's code (1 is success). The operations that need the user id
// read it afresh at every call and raise MissingValueError before sending
// when none is stored. Query values are percent-encoded.
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/chat_model/RequestChat.h"
#include "model/chat_model/ResponseChat.h"
#include "model/chat_model/ResponseUserChat.h"
#include "model/chatdetails/ResponseChatDetails.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class ChatRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit ChatRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // GET Chat/getChatHistoryFromUserID?user_id=<stored user id>.
    QCoro::Task<ResponseChat> getchathistory();
    // GET Chat/AddChatInList?user_id=<id>&LastLoadedChatId=<lastLoadedId>&Search=<search>.
    QCoro::Task<ResponseChat> getchatUpend(QString lastLoadedId, QString search);
    // GET Chat/getChatAutoReply?strForSearch=<message>&user_id=<id>: the
    // automatic answer, as messages.
    QCoro::Task<ResponseChat> getChatAutoReply(QString message);
    // GET Chat/getChatDetailFromChatId?chat_id=<chatId>; needs no user id.
    QCoro::Task<ResponseChatDetails> getChatDetails(QString chatId);
    // POST Chat/addchat with the token and the request as the body; the
    // request's keys and values go to the debug console first, under the
    // content category (lcContent, off by default).
    QCoro::Task<ResponseUserChat> addChat(RequestChat request);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
