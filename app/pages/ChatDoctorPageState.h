#pragma once

// What the doctor console knows and does, without a widget: the users who
// chat, the chosen user's conversation (newest first), sending the doctor's
// answer into that conversation, and logout. The page (ChatDoctorPage) draws
// it; tests drive it directly.
//
// The shown conversation and the reply target are always the chosen user's:
// an answer for a user who is no longer chosen is dropped, and a reply goes
// to the conversation that was chosen when "Send" was pressed.

#include "model/doctor_chat/Data.h"
#include "model/doctor_chat_history/ChatHistoryList.h"
#include "pages/chat/ChatMessageView.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class AppModel;
class DoctorRepository;

class ChatDoctorPageState : public QObject
{
    Q_OBJECT
public:
    explicit ChatDoctorPageState(AppModel &model, QObject *parent = nullptr);
    ~ChatDoctorPageState() override;

    DoctorRepository &doctorRepository();
    AppModel &model() { return m_model; }

    TextEditingController messageController;

    // The users, in the server's order.
    const std::vector<doctor_chat::Data> &users() const { return m_users; }
    // The chosen user's conversation, newest first.
    const std::vector<doctor_chat_history::ChatHistoryList> &chat() const { return m_chat; }
    // The chosen user and conversation as decimal text; empty when none.
    const QString &chosenUserId() const { return m_userId; }
    const QString &chosenChatRoomId() const { return m_chatRoomId; }
    // The row of the chosen user; -1 when none.
    int chosenIndex() const { return m_chosenIndex; }
    // Whether the chosen user's conversation is being loaded.
    bool isLoadingChat() const { return m_chatLoading > 0; }

    ChatMessageView viewOf(const doctor_chat_history::ChatHistoryList &message) const;
    QList<ChatMessageView> views() const;
    // The name a user row shows (empty when the user has none).
    static QString nameOf(const doctor_chat::Data &user);

    // Loads the users and chooses the first (once, when the page opens).
    QCoro::Task<> getData();
    // Loads a user's conversation; shown only while that user is chosen.
    QCoro::Task<> getChatHistory(QString userId);
    // A tap on a user row.
    void chooseUser(int index);
    // "Send".
    QCoro::Task<> onclickaddComment();
    // "Logout": the store emptied, then the shared state back to its start.
    // False when the store could not be emptied: the session and the console
    // stay, and an alert says so.
    QCoro::Task<bool> logout();

signals:
    void changed();
    void alertRequested(const QString &message);
    void scrollToNewestRequested();

private:
    AppModel &m_model;
    std::unique_ptr<DoctorRepository> m_doctorRepository;
    std::vector<doctor_chat::Data> m_users;
    std::vector<doctor_chat_history::ChatHistoryList> m_chat;
    QString m_userId;
    QString m_chatRoomId;
    int m_chosenIndex = -1;
    int m_chatLoads = 0;
    int m_chatLoading = 0;
};
