#pragma once

// What the patient chat page knows and does, without a widget: the user's
// conversation with the doctors (newest first), the search, sending with the
// one automatic answer per run, copying a message and saving a message as a
// note. The page (ChatPage) draws it and turns its signals into alerts, the
// note dialog and scrolling; tests drive it directly.
//
// Requests go through the state's own ChatRepository (made at first use) and
// NoteRepository. Every continuation checks that the state is still alive, so
// a late answer after the page went away is dropped. Of overlapping loads of
// the whole list (history reloads and searches) only the latest one asked
// for is shown. A send, a note's detail and a note's save each have one
// request on its way at a time: a press meanwhile does nothing.
//
// A load of the whole list that failed (no answer, an unreadable one, or the
// server's refusal) is told as such (loadFailure), never as an empty
// conversation, and retryLoad asks for it again.
//
// What it shares with the doctor console is ChatConversationState's: the
// message field, one send at a time, the load's failure and the signals that
// say what changed.

#include "model/chat_model/ChatHistoryList.h"
#include "model/chatdetails/ChatDetail.h"
#include "pages/chat/ChatConversationState.h"
#include "pages/chat/ChatMessageView.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ChatRepository;
class NoteRepository;
using chat_model::ChatHistoryList;

class ChatPageState : public ChatConversationState
{
    Q_OBJECT
public:
    explicit ChatPageState(QObject *parent = nullptr);
    ~ChatPageState() override;

    ChatRepository &chatRepository();
    NoteRepository &noteRepository();

    // The search text, and the note dialog's title and text (they outlive
    // the dialog).
    TextEditingController searchController;
    TextEditingController noteTitleController;
    TextEditingController noteContentController;

    // The user's own id as stored, taken when the history loads; empty until then.
    const QString &userId() const { return m_userId; }
    // The conversation, newest first.
    const std::vector<ChatHistoryList> &messages() const { return m_messages; }
    bool isSearchVisible() const { return m_searchVisible; }
    bool isOwn(const ChatHistoryList &message) const;
    // What the row of a message shows; by index, newest first.
    ChatMessageView viewOf(const ChatHistoryList &message) const;
    ChatMessageView viewAt(int index) const;

    // loadFailure(): of the whole list (the history or a search).
    // The error view's "Retry": that load again (the search typed, if any).
    void retryLoad();
    // Whether the conversation waits for its first answer: until then an
    // empty list says nothing about the conversation.
    bool waitsForConversation() const { return !m_listAnswered && loadFailure().isEmpty(); }

    // Loads the history (at the start and when the search is reset).
    QCoro::Task<> getuserIdChatData();
    // The search field's change by the user: 3 or more characters search the
    // conversation, fewer bring the whole history back.
    QCoro::Task<> textChange(QString text);
    // The search icon: shows the field empty, or hides and empties it and
    // reloads the history.
    void toggleSearch();
    // "Send".
    QCoro::Task<> onclickaddComment();
    // "Copy" of a message's menu: its text to the clipboard.
    static void copyMessage(const ChatHistoryList &message);
    // "Note" of a message's menu: asks for the message's detail and, when it
    // comes, requests the note dialog for it (nothing when the answer has no
    // detail).
    QCoro::Task<> openNote(ChatHistoryList message);
    // "Save" of the note dialog.
    QCoro::Task<> onNewNotAdd(ChatDetail detail);
    // The note dialog closed by a click on the dimmed window: its texts go.
    void discardNote();

    // Whether a note's detail or a note's save is on its way (a send:
    // isSending()).
    bool isOpeningNote() const;
    bool isSavingNote() const;

signals:
    // Close the message menu and open the note dialog for the detail.
    void noteDialogRequested(const ChatDetail &detail);
    // The note was saved: close the note dialog.
    void noteDialogCloseRequested();

private:
    // The whole list changed (a load or a search): redraw at the newest end.
    void replaceMessages(std::vector<ChatHistoryList> messages);
    // Puts messages at the front, in the order given, leaving out those
    // already shown.
    void prependMessages(const std::vector<ChatHistoryList> &messages);
    // Shows what follows a send that the server accepted.
    QCoro::Task<> showSent(ChatHistoryList sent, QString text, std::optional<QString> autoReplyFlag);

    std::unique_ptr<ChatRepository> m_chatRepository;
    std::unique_ptr<NoteRepository> m_noteRepository;
    QString m_userId;
    std::vector<ChatHistoryList> m_messages;
    bool m_searchVisible = false;
    int m_listLoads = 0;
    bool m_listAnswered = false;
};

Q_DECLARE_METATYPE(ChatDetail)
