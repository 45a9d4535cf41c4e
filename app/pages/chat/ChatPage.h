#pragma once

// The patient chat page: the header with "Chat", the search field and its
// icon; the conversation drawn from the bottom up with a menu on each message
// ("Note", "Copy"); the message field and "Send". It draws ChatPageState and
// turns its requests into alerts, the save-as-note dialog and scrolling.

#include "model/chatdetails/ChatDetail.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PopupMenu.h"

#include <QPointer>
#include <QWidget>

class ChatMessageList;
class ChatPageState;
class ElevatedButton;
class GrowingTextField;
class SearchHeader;

class ChatPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChatPage(QWidget *parent = nullptr);
    ~ChatPage() override;

    ChatPageState *state() const { return m_state; }
    ChatMessageList *messageList() const { return m_list; }
    SearchHeader *header() const { return m_header; }
    GrowingTextField *messageField() const { return m_message; }
    ElevatedButton *sendButton() const { return m_send; }
    // The open message menu and note dialog, if any.
    PopupMenu *openMenu() const { return m_menu; }
    OverlayDialog *noteDialog() const { return m_noteDialog; }

    // Opens the save-as-note dialog for a message's detail.
    void showDialogFunc(const ChatDetail &detail);

private:
    void redraw();
    void openMessageMenu(int index, QWidget *button);

    ChatPageState *m_state;
    SearchHeader *m_header;
    ChatMessageList *m_list;
    GrowingTextField *m_message;
    ElevatedButton *m_send;
    QPointer<PopupMenu> m_menu;
    QPointer<OverlayDialog> m_noteDialog;
};
