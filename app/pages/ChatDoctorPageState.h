#pragma once

// What the doctor console knows and does, without a widget: the users who
// chat, the chosen user's conversation (newest first), sending the doctor's
// answer into that conversation, and logout. The page (ChatDoctorPage) draws
// it; tests drive it directly.
//
// The shown conversation and the reply target are always the chosen user's:
// an answer for a user who is no longer chosen is dropped, a reply goes to
// the conversation that was chosen when "Send" was pressed, and the message
// field holds a draft per user, so that a reply typed for one user never
// goes to the next. One send is on its way at a time: a press meanwhile does
// nothing.
//
// A load that failed (no answer, an unreadable one, or the server's refusal)
// is told as such (loadFailure), never as an empty list or conversation, and
// retryLoad asks for it again.
//
// The state says what changed, so that the page changes only that: the whole
// conversation (another user or a load), a message new at the front, the
// busy send, or the rest (users, the chosen one, loading, a failed load).

#include "model/doctor_chat/Data.h"
#include "model/doctor_chat_history/ChatHistoryList.h"
#include "pages/chat/ChatConversationState.h"
#include "pages/chat/ChatMessageView.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class AppModel;
class DoctorRepository;

class ChatDoctorPageState : public ChatConversationState
{
    Q_OBJECT
public:
    explicit ChatDoctorPageState(AppModel &model, QObject *parent = nullptr);
    ~ChatDoctorPageState() override;

    DoctorRepository &doctorRepository();
    AppModel &model() { return m_model; }

    // The users, in the server's order.
    const std::vector<doctor_chat::Data> &users() const { return m_users; }
    // The chosen user's conversation, newest first.
    const std::vector<doctor_chat_history::ChatHistoryList> &chat() const { return m_chat; }
    // The row of the chosen user; -1 when none.
    int chosenIndex() const { return m_chosenIndex; }
    // The chosen user and conversation as decimal text; empty when none.
    QString chosenUserId() const;
    QString chosenChatRoomId() const;
    // Whether the chosen user's conversation, or the users, are being loaded.
    bool isLoadingChat() const { return m_chatLoading > 0 || m_usersLoading; }
    // loadFailure(): of the users, or of the chosen user's conversation.
    // The error view's "Retry": the load that failed, again.
    void retryLoad();

    // What the row of a message shows; by index, newest first.
    ChatMessageView viewOf(const doctor_chat_history::ChatHistoryList &message) const;
    ChatMessageView viewAt(int index) const;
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

private:
    enum class Load { None, Users, Chat };

    const doctor_chat::Data *chosenUser() const;
    void setLoadFailure(Load load, QString text);

    AppModel &m_model;
    std::unique_ptr<DoctorRepository> m_doctorRepository;
    std::vector<doctor_chat::Data> m_users;
    std::vector<doctor_chat_history::ChatHistoryList> m_chat;
    int m_chosenIndex = -1;
    // What was typed for users who are not chosen now, by their row.
    QHash<int, QString> m_drafts;
    int m_chatLoads = 0;
    int m_chatLoading = 0;
    bool m_usersLoading = false;
    Load m_failedLoad = Load::None;
};
