#pragma once

// The doctor console, the whole program for a doctor: the users who chat in
// a column at the left with "Logout" under them; at the right the chosen
// user's conversation drawn from the bottom up, with the message field and
// "Send" (or "No Chat List Avalible " when it has no messages, or the error
// view with "Retry" when it, or the users, could not be loaded). It draws
// ChatDoctorPageState, and changes only what the state says changed: a reply
// adds one row, and "Send" looks busy while its request is out.

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AppModel;
class ChatDoctorPageState;
class ChatMessageList;
class Error;
class GrowingTextField;
class PrimaryButton;
class QAbstractButton;
class MaxLinesLabel;
class QLabel;
class QPushButton;
class QVBoxLayout;

class ChatDoctorPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChatDoctorPage(QWidget *parent = nullptr);
    ~ChatDoctorPage() override;

    ChatDoctorPageState *state() const { return m_state; }
    QList<QAbstractButton *> userRows() const { return m_rows; }
    QPushButton *logoutButton() const { return m_logout; }
    ChatMessageList *messageList() const { return m_list; }
    QLabel *emptyText() const { return m_empty; }
    Error *errorView() const { return m_error; }
    GrowingTextField *messageField() const { return m_message; }
    PrimaryButton *sendButton() const { return m_send; }

private:
    void redraw();
    void rebuildUsers();
    QCoro::Task<> logout();

    AppModel *m_model;
    ChatDoctorPageState *m_state;
    QVBoxLayout *m_userColumn;
    QList<QAbstractButton *> m_rows;
    QPushButton *m_logout;
    MaxLinesLabel *m_chosenName;
    ChatMessageList *m_list;
    QLabel *m_empty;
    Error *m_error;
    QWidget *m_composer;
    GrowingTextField *m_message;
    PrimaryButton *m_send;
    bool m_loggingOut = false;
};
