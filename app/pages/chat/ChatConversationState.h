#pragma once

// What the patient's chat (ChatPageState) and the doctor console
// (ChatDoctorPageState) share, without a widget: the message field, one send
// on its way at a time, the failure of the latest load of the conversation,
// and the signals that say what changed, so that a page changes only that:
// the whole conversation, messages new at the front, the busy requests, or
// the rest.

#include "bloc/RequestGate.h"
#include "widgets/TextEditingController.h"

#include <QObject>
#include <QString>

#include <optional>

class ChatConversationState : public QObject
{
    Q_OBJECT
public:
    ~ChatConversationState() override;

    // The message being written.
    TextEditingController messageController;

    // Whether a message is on its way.
    bool isSending() const;
    // What the user reads when the latest load of the conversation failed
    // (no answer, an unreadable one, or the server's refusal); empty while
    // it has not.
    const QString &loadFailure() const { return m_loadFailure; }

signals:
    // The rest changed (the search field, the users, the loading, a failed
    // load, the first answer).
    void changed();
    // The whole conversation changed (a load, a search, another user).
    void messagesReset();
    // `count` messages came in front of the newest.
    void messagesAdded(int count);
    // A request of a button started or ended.
    void busyChanged();
    // Show the alert with the text; its "OK" closes it.
    void alertRequested(const QString &message);

protected:
    explicit ChatConversationState(QObject *parent = nullptr);

    // The page's requests, one of each kind on its way at a time.
    RequestGate &gate() { return m_gate; }
    const RequestGate &gate() const { return m_gate; }
    // A ticket for a send, or an empty one while a send is on its way.
    RequestGate::Ticket enterSend();
    // The field's text to send; blanks only are refused with an alert and
    // give none.
    std::optional<QString> textToSend();
    // Empties the message field of the text that was sent (what was typed
    // meanwhile stays).
    void removeSentText(const QString &sent);
    // The latest load's failure, or none: says `changed` and gives true
    // when that changed it.
    bool setLoadFailure(QString text);

private:
    RequestGate m_gate;
    QString m_loadFailure;
};
