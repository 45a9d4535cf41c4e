#pragma once

// The messages of a chat on the shared lazy list, anchored at its end: the
// newest message at the bottom, older ones above it, the column pushed down
// to the bottom when it is shorter than the view. Only the rows near the
// visible area are built, so a conversation of thousands of messages costs
// what its visible part costs. It opens at the newest end, stays there as new
// messages come, and does not jump while the user reads older ones. It
// scrolls with the wheel, the keyboard and by dragging with the mouse.
//
// The rows are made from the page's view-model through the source, which
// gives the view of a message by its index, newest first; the page tells the
// list what changed: every message (a load or a search), or new ones at the
// newest end.
//
// Bubbles are at most a quarter of the window's width wide (at least
// ChatBubble::minimumWidth).

#include "pages/chat/ChatMessageView.h"
#include "widgets/LazyListView.h"

#include <QList>

#include <functional>

class ChatMessageRow;

class ChatMessageList : public LazyListView
{
    Q_OBJECT
public:
    // The view of a message by its index, newest first.
    using Source = std::function<ChatMessageView(int index)>;

    explicit ChatMessageList(QWidget *parent = nullptr);

    void setSource(Source source);
    // Every message is new: the rows are made anew for `count` messages,
    // those in view first; the rows kept ready beyond the view come once
    // that frame is painted.
    void resetMessages(int count);
    // `added` messages came in front of the newest: only their rows are new.
    void addNewest(int added);
    int messageCount() const { return count(); }

    // The row of a message (newest first) while it is built, else null.
    ChatMessageRow *row(int index) const;
    // The rows built now, newest first.
    QList<ChatMessageRow *> builtRows() const;
    // Scrolls so that a message's row is at the top of the view.
    void scrollToMessage(int index);

    // Moves to the newest end.
    void scrollToNewest() { scrollToEnd(); }
    // Pixels between what is shown and the newest end.
    int distanceFromNewest() const { return distanceFromEnd(); }

signals:
    // The "more" button of the row at `index` (newest first) was pressed.
    void menuRequested(int index, QWidget *button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int bubbleWidth() const;
    // Rows are kept oldest first, so that new messages only add rows.
    int rowIndex(int message) const { return count() - 1 - message; }

    Source m_source;
    // The rows beyond the view wait while a new conversation's first frame
    // is drawn: the extent they come back with, or -1.
    int m_heldCacheExtent = -1;
};
