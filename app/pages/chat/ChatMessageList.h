#pragma once

// The messages of a chat, drawn from the bottom up: the newest message at the
// bottom, older ones above it, the column pushed down to the bottom when it
// is shorter than the view. It keeps its distance from the newest end while
// messages change, so it opens at the newest end, stays there as new ones come,
// and does not jump while the user reads older ones. It scrolls with the
// wheel and by dragging with the mouse.
//
// Bubbles are at most a quarter of the window's width wide (at least
// ChatBubble::minimumWidth).

#include "pages/chat/ChatMessageView.h"

#include <QList>
#include <QScrollArea>

class ChatMessageRow;
class QVBoxLayout;

class ChatMessageList : public QScrollArea
{
    Q_OBJECT
public:
    explicit ChatMessageList(QWidget *parent = nullptr);

    // The rows, newest first (index 0 is drawn at the bottom).
    void setMessages(const QList<ChatMessageView> &newestFirst);
    QList<ChatMessageRow *> rows() const { return m_rows; }

    // Moves to the newest end.
    void scrollToNewest();
    // Pixels between what is shown and the newest end.
    int distanceFromNewest() const;

signals:
    // The "more" button of the row at `index` (newest first) was pressed.
    void menuRequested(int index, QWidget *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int bubbleWidth() const;

    QWidget *m_column;
    QVBoxLayout *m_layout;
    QList<ChatMessageRow *> m_rows;
    int m_distanceFromNewest = 0;
    bool m_restoring = false;
};
