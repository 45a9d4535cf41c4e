#pragma once

// One message of a chat: the user's own to the right in a dark bubble, the
// others' to the left under their author's picture, name and caption, in a
// light bubble; with a "more" button beside the bubble when the chat has a
// message menu.

#include "pages/chat/ChatMessageView.h"

#include <QWidget>

class ChatBubble;
class DotsButton;
class ProfileAvatar;

class ChatMessageRow : public QWidget
{
    Q_OBJECT
public:
    // The bubble at most `maximumBubbleWidth` wide (ChatBubble's default when none).
    explicit ChatMessageRow(const ChatMessageView &view, int maximumBubbleWidth = -1, QWidget *parent = nullptr);

    const ChatMessageView &view() const { return m_view; }
    ChatBubble *bubble() const { return m_bubble; }
    DotsButton *menuButton() const { return m_menuButton; }
    ProfileAvatar *avatar() const { return m_avatar; }

    void setMaximumBubbleWidth(int width);

signals:
    void menuRequested(QWidget *button);

private:
    ChatMessageView m_view;
    ChatBubble *m_bubble;
    DotsButton *m_menuButton = nullptr;
    ProfileAvatar *m_avatar = nullptr;
};
