#pragma once

// The patient chat page: the header with "Chat", the search field and its
// icon; the conversation drawn from the bottom up with a menu on each message
// ("Note", "Copy"), or the error view with "Retry" when it could not be
// loaded, or the loading indicator while it waits for its first answer; the message field and "Send". It draws ChatPageState and
// turns its requests into alerts, the save-as-note dialog and scrolling. It
// changes only what the state says changed: a send adds one row, and "Send"
// looks busy while its request is out.

#include "model/chatdetails/ChatDetail.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PopupMenu.h"

#include <QPointer>
#include <QWidget>

class ChatMessageList;
class ChatPageState;
class Error;
class GrowingTextField;
class Loading;
class PrimaryButton;
class SaveNoteCard;
class SearchHeader;

class ChatPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChatPage(QWidget *parent = nullptr);
    ~ChatPage() override;

    ChatPageState *state() const { return m_state; }
    ChatMessageList *messageList() const { return m_list; }
    Error *errorView() const { return m_error; }
    // Shown while the conversation waits for its first answer.
    Loading *loadingView() const { return m_loading; }
    SearchHeader *header() const { return m_header; }
    GrowingTextField *messageField() const { return m_message; }
    PrimaryButton *sendButton() const { return m_send; }
    // The open message menu and note dialog, if any.
    PopupMenu *openMenu() const { return m_menu; }
    OverlayDialog *noteDialog() const { return m_noteDialog; }

    // Opens the save-as-note dialog for a message's detail.
    void showDialogFunc(const ChatDetail &detail);

private:
    void redraw();
    void redrawBusy();
    void openMessageMenu(int index, QWidget *button);

    ChatPageState *m_state;
    SearchHeader *m_header;
    ChatMessageList *m_list;
    Error *m_error;
    Loading *m_loading;
    GrowingTextField *m_message;
    PrimaryButton *m_send;
    QPointer<PopupMenu> m_menu;
    QPointer<OverlayDialog> m_noteDialog;
    QPointer<SaveNoteCard> m_noteCard;
};
