/*
 * Adapts LazyListView to messages indexed newest first, while rows are stored oldest first.
 * rowIndex maps between the two orders, so adding at the newest end only raises the count.
 * resetMessages holds the cache extent at zero until the first paint. resizeEvent resizes the
 * built bubbles before the base class measures its rows.
 */
#include "pages/chat/ChatMessageList.h"

#include "pages/chat/ChatBubble.h"
#include "pages/chat/ChatMessageRow.h"
#include "widgets/PageStyle.h"

#include <QEvent>

#include <utility>


ChatMessageList::ChatMessageList(QWidget *parent)
    : LazyListView(parent)
{
    setObjectName(QStringLiteral("chatMessageList"));
    setAccessibleName(QStringLiteral("Messages"));
    PageStyle::applyScrollBars(this);
    setContentMargins(QMargins(24, 12, 24, 12));
    setSpacing(14);
    setPressDelay(0);
    setAnchoredAtEnd(true);
    // The builder gets a list position; rowIndex(at) maps it back to a message index, so with 10
    // rows position 9 is message 0. With no source set, no row is made.
    setBuilder([this](int at) -> QWidget * {
        if (!m_source)
            return nullptr;
        // Made at its width: a bubble measures its text once.
        auto *row = new ChatMessageRow(m_source(rowIndex(at)), bubbleWidth());
        // A row keeps its place among the oldest-first rows, which new
        // messages do not move.
        connect(row, &ChatMessageRow::menuRequested, this,
                [this, at](QWidget *button) { emit menuRequested(rowIndex(at), button); });
        return row;
    });
}

void ChatMessageList::setSource(Source source)
{
    m_source = std::move(source);
    rebuildItems();
}

void ChatMessageList::resetMessages(int count)
{
    // A second reset before any paint keeps the extent already held, so the original extent comes
    // back, not 0.
    if (m_heldCacheExtent < 0) {
        m_heldCacheExtent = cacheExtent();
        setCacheExtent(0);
    }
    resetItems(count);
}

bool ChatMessageList::viewportEvent(QEvent *event)
{
    const bool handled = LazyListView::viewportEvent(event);
    // Queued so that this frame finishes with only the visible rows. The inner check skips a
    // restore that an earlier queued call already did.
    if (event->type() == QEvent::Paint && m_heldCacheExtent >= 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_heldCacheExtent >= 0)
                    setCacheExtent(std::exchange(m_heldCacheExtent, -1));
            },
            Qt::QueuedConnection);
    }
    return handled;
}

void ChatMessageList::addNewest(int added)
{
    // Zero or negative counts change nothing.
    if (added > 0)
        setCount(count() + added);
}

ChatMessageRow *ChatMessageList::row(int index) const
{
    return qobject_cast<ChatMessageRow *>(itemWidget(rowIndex(index)));
}

QList<ChatMessageRow *> ChatMessageList::builtRows() const
{
    QList<ChatMessageRow *> rows;
    const std::vector<int> built = builtIndexes();
    // Walked from the back to give the newest first.
    for (auto at = built.rbegin(); at != built.rend(); ++at) {
        if (auto *row = qobject_cast<ChatMessageRow *>(itemWidget(*at)))
            rows.append(row);
    }
    return rows;
}

void ChatMessageList::scrollToMessage(int index)
{
    scrollToItem(rowIndex(index));
}

int ChatMessageList::bubbleWidth() const
{
    const QWidget *top = window();
    // A 1000 px window gives 250; below 400 px the 100 minimum applies.
    return qMax(ChatBubble::minimumWidth, (top ? top->width() : width()) / 4);
}

void ChatMessageList::resizeEvent(QResizeEvent *event)
{
    // The bubbles' widths first: the list measures its rows on a resize.
    const int width = bubbleWidth();
    // Only built rows exist to resize; rows built later take bubbleWidth() when they are made.
    for (int at : builtIndexes()) {
        if (auto *row = qobject_cast<ChatMessageRow *>(itemWidget(at)))
            row->setMaximumBubbleWidth(width);
    }
    LazyListView::resizeEvent(event);
}
