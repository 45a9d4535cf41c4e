#include "pages/chat/ChatMessageList.h"

#include "pages/chat/ChatBubble.h"
#include "pages/chat/ChatMessageRow.h"

#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

ChatMessageList::ChatMessageList(QWidget *parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
{
    setObjectName(QStringLiteral("chatMessageList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setObjectName(QStringLiteral("chatMessageColumn"));
    m_column->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_layout->setContentsMargins(24, 12, 24, 12);
    m_layout->setSpacing(14);
    m_layout->addStretch();
    setWidget(m_column);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);

    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!m_restoring)
            m_distanceFromNewest = bar->maximum() - value;
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        m_restoring = true;
        bar->setValue(qMax(0, maximum - m_distanceFromNewest));
        m_restoring = false;
    });
}

void ChatMessageList::setMessages(const QList<ChatMessageView> &newestFirst)
{
    for (ChatMessageRow *row : std::as_const(m_rows)) {
        m_layout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    const int width = bubbleWidth();
    // The layout holds the stretch first, then the rows from the oldest down.
    for (int i = int(newestFirst.size()) - 1; i >= 0; --i) {
        auto *row = new ChatMessageRow(newestFirst[i], m_column);
        row->setMaximumBubbleWidth(width);
        connect(row, &ChatMessageRow::menuRequested, this, [this, row](QWidget *button) {
            const int index = int(m_rows.indexOf(row));
            if (index >= 0)
                emit menuRequested(index, button);
        });
        m_layout->addWidget(row);
        m_rows.prepend(row);
    }
    m_column->adjustSize();
}

void ChatMessageList::scrollToNewest()
{
    m_distanceFromNewest = 0;
    m_restoring = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_restoring = false;
}

int ChatMessageList::distanceFromNewest() const
{
    return verticalScrollBar()->maximum() - verticalScrollBar()->value();
}

int ChatMessageList::bubbleWidth() const
{
    const QWidget *top = window();
    return qMax(ChatBubble::minimumWidth, (top ? top->width() : width()) / 4);
}

void ChatMessageList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int width = bubbleWidth();
    for (ChatMessageRow *row : std::as_const(m_rows))
        row->setMaximumBubbleWidth(width);
}
