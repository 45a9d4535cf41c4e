#include "widgets/EmojiGrid.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/PageStyle.h"

#include "widgets/WidgetStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

EmojiGrid::EmojiGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    AppFonts::installEmoji();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    setStyleSheet(QStringLiteral("EmojiGrid { background: transparent; }") + PageStyle::scrollBarStyle());
    viewport()->setCursor(Qt::PointingHandCursor);
    AccessibleWidgets::Grid grid;
    grid.rows = [this] { return (int(m_emojis.size()) + m_columns - 1) / m_columns; };
    grid.columns = [this] { return m_emojis.isEmpty() ? 0 : m_columns; };
    grid.text = [this](int row, int column) { return m_emojis.value(row * m_columns + column); };
    grid.rect = [this](int row, int column) {
        const QRect cell = cellRect(row * m_columns + column);
        return QRect(viewport()->mapTo(this, cell.topLeft()), cell.size());
    };
    grid.press = [this](int row, int column) {
        const QString emoji = m_emojis.value(row * m_columns + column);
        if (!emoji.isEmpty())
            emit emojiClicked(emoji);
    };
    AccessibleWidgets::attachGrid(this, std::move(grid));
    setAccessibleName(QStringLiteral("Emoji"));
}

void EmojiGrid::setEmojis(const QStringList &emojis)
{
    m_emojis = emojis;
    m_hover = -1;
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
    AccessibleWidgets::gridChanged(this);
}

void EmojiGrid::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    updateScrollBar();
    viewport()->update();
    AccessibleWidgets::gridChanged(this);
}

void EmojiGrid::setEmojiSize(int size)
{
    m_emojiSize = std::max(8, size);
    viewport()->update();
}

void EmojiGrid::setEmptyText(const QString &text)
{
    m_emptyText = text;
    setAccessibleDescription(text);
    viewport()->update();
}

int EmojiGrid::cellSize() const
{
    return std::max(1, viewport()->width() / m_columns);
}

QRect EmojiGrid::cellRect(int index) const
{
    const int cell = cellSize();
    const int left = (viewport()->width() - cell * m_columns) / 2;
    return QRect(left + (index % m_columns) * cell, (index / m_columns) * cell - verticalScrollBar()->value(), cell,
                 cell);
}

int EmojiGrid::indexAt(const QPoint &pos) const
{
    const int cell = cellSize();
    const int left = (viewport()->width() - cell * m_columns) / 2;
    const int column = (pos.x() - left) / cell;
    const int row = (pos.y() + verticalScrollBar()->value()) / cell;
    if (pos.x() < left || column >= m_columns || row < 0)
        return -1;
    const int index = row * m_columns + column;
    return index < m_emojis.size() ? index : -1;
}

QString EmojiGrid::emojiAt(const QPoint &viewportPos) const
{
    const int index = indexAt(viewportPos);
    return index >= 0 ? m_emojis[index] : QString();
}

void EmojiGrid::updateScrollBar()
{
    const int rows = (int(m_emojis.size()) + m_columns - 1) / m_columns;
    const int height = rows * cellSize();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(cellSize());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

void EmojiGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void EmojiGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

void EmojiGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (m_emojis.isEmpty()) {
        painter.setFont(WidgetStyle::inter(20));
        painter.setPen(QColor(0x9E, 0x9E, 0x9E));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
        return;
    }
    const int cell = cellSize();
    QFont font(emojiFamily());
    font.setPixelSize(std::max(8, std::min(m_emojiSize, cell - 4)));
    painter.setFont(font);
    const QRect dirty = event->rect();
    const int firstRow = std::max(0, (dirty.top() + verticalScrollBar()->value()) / cell);
    const int lastRow = (dirty.bottom() + verticalScrollBar()->value()) / cell;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int index = row * m_columns + column;
            if (index >= m_emojis.size())
                return;
            const QRect rect = cellRect(index);
            if (index == m_hover) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, 18));
                painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 6, 6);
            }
            painter.setPen(Qt::black);
            painter.drawText(rect, Qt::AlignCenter, m_emojis[index]);
        }
    }
}

void EmojiGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index != m_hover) {
        m_hover = index;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void EmojiGrid::leaveEvent(QEvent *event)
{
    m_hover = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void EmojiGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QString emoji = emojiAt(event->position().toPoint());
        if (!emoji.isEmpty())
            emit emojiClicked(emoji);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}
