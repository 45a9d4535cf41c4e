/*
 * Draws a scrolling grid of emoji in square cells and reports the one that is clicked or pressed
 * from the keyboard. The list, the column count and the viewport width decide everything:
 * cellSize, cellRect and indexAt turn indices into viewport rectangles and back, and
 * updateScrollBar sizes the scroll range from them. The keyboard's cell (m_current) and the
 * hovered cell (m_hover) are drawn by paintEvent. Any change of list, columns or current cell is
 * passed to AccessibleWidgets so screen readers follow the table.
 */
#include "widgets/EmojiGrid.h"
#include "widgets/AccessibleWidgets.h"

#include "widgets/AppStyle.h"
#include "widgets/PageStyle.h"
#include "widgets/ScrollAreaFocus.h"
#include "widgets/WidgetStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

EmojiGrid::EmojiGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Registers the colour emoji font before the first paint asks for emojiFamily().
    AppFonts::installEmoji();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking the mouse without a button held lets mouseMoveEvent follow the hovered cell.
    viewport()->setMouseTracking(true);
    setStyleSheet(QStringLiteral("EmojiGrid { background: transparent; }") + PageStyle::scrollBarStyle());
    viewport()->setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A stop of Tab with its own mark, on the current cell.
    ScrollAreaFocus::exclude(this);
    AccessibleWidgets::Grid grid;
    // Rows are a rounded-up division: 40 emoji in 18 columns give (40 + 17) / 18 = 3 rows.
    grid.rows = [this] { return (int(m_emojis.size()) + m_columns - 1) / m_columns; };
    grid.columns = [this] { return m_emojis.isEmpty() ? 0 : m_columns; };
    // value() gives an empty string for the unfilled cells of the last row.
    grid.text = [this](int row, int column) { return m_emojis.value(row * m_columns + column); };
    grid.rect = [this](int row, int column) {
        const QRect cell = cellRect(row * m_columns + column);
        // cellRect is in viewport coordinates, but the accessible rectangle is wanted relative to
        // the grid itself.
        return QRect(viewport()->mapTo(this, cell.topLeft()), cell.size());
    };
    grid.focused = [this](int row, int column) {
        return hasFocus() && row * m_columns + column == m_current;
    };
    grid.press = [this](int row, int column) {
        const QString emoji = m_emojis.value(row * m_columns + column);
        // Empty cells past the last emoji are not reported.
        if (!emoji.isEmpty())
            emit emojiClicked(emoji);
    };
    AccessibleWidgets::attachGrid(this, std::move(grid));
    setAccessibleName(QStringLiteral("Emoji"));
}

void EmojiGrid::setEmojis(const QStringList &emojis)
{
    m_emojis = emojis;
    // Old indices may not exist in the new list, so the hover is dropped and the keyboard goes
    // back to the first cell at the top.
    m_hover = -1;
    m_current = 0;
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
    describeEmpty();
    // The table's rows and cells changed, so assistive tools re-read them.
    AccessibleWidgets::gridChanged(this);
}

void EmojiGrid::describeEmpty()
{
    // The empty text is said only while it is what the grid shows.
    setAccessibleDescription(m_emojis.isEmpty() ? m_emptyText : QString());
}

void EmojiGrid::setColumns(int columns)
{
    // At least one column, since every index and row calculation divides by it.
    m_columns = std::max(1, columns);
    updateScrollBar();
    viewport()->update();
    AccessibleWidgets::gridChanged(this);
}

void EmojiGrid::setEmojiSize(int size)
{
    // Never below 8 pixels, the same floor paintEvent uses.
    m_emojiSize = std::max(8, size);
    viewport()->update();
}

void EmojiGrid::setEmptyText(const QString &text)
{
    m_emptyText = text;
    describeEmpty();
    viewport()->update();
}

int EmojiGrid::cellSize() const
{
    // Cells fill the width evenly; the remainder of the division is left over. Kept at least 1 so
    // a viewport narrower than the columns does not divide by zero.
    return std::max(1, viewport()->width() / m_columns);
}

QRect EmojiGrid::cellRect(int index) const
{
    const int cell = cellSize();
    // The leftover width is split on both sides. With a viewport 400 wide and 18 columns, cells
    // are 22, the grid is 396 and left is 2; index 20 is row 1, column 2, at x = 2 + 44 = 46, y =
    // 22 minus the scroll.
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
    // Points in the left margin or right margin, and cells of the last row past the final emoji,
    // give -1.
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
    // A page is one viewport and a single step one row. With 3 rows of 22 and a viewport 50 high,
    // the range is 0 to 16; when everything fits it is 0 to 0.
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(cellSize());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

void EmojiGrid::setCurrentIndex(int index)
{
    if (m_emojis.isEmpty())
        return;
    // Out-of-range indices are clamped onto the list rather than refused.
    m_current = std::clamp(index, 0, int(m_emojis.size()) - 1);
    // Scrolled to show the whole cell.
    const QRect cell = cellRect(m_current);
    QScrollBar *bar = verticalScrollBar();
    // A cell above the top scrolls up by the overlap; one below scrolls down just far enough that
    // its last pixel row is the viewport's last.
    if (cell.top() < 0)
        bar->setValue(bar->value() + cell.top());
    else if (cell.bottom() >= viewport()->height())
        bar->setValue(bar->value() + cell.bottom() - viewport()->height() + 1);
    viewport()->update();
    // Reports the current cell to accessibility as a row and a column.
    AccessibleWidgets::gridCurrentChanged(this, m_current / m_columns, m_current % m_columns);
}

void EmojiGrid::keyPressEvent(QKeyEvent *event)
{
    // With any modifier except the keypad's, or with nothing to move over, the keys go to the
    // scroll area unchanged.
    if (m_emojis.isEmpty() || (event->modifiers() & ~Qt::KeypadModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Page Up and Page Down move by the rows that fit whole: a viewport 100 high with cells of 22
    // moves 4 rows, 72 emoji with 18 columns.
    const int rowsShown = std::max(1, viewport()->height() / cellSize());
    const int last = int(m_emojis.size()) - 1;
    int to = m_current;
    switch (event->key()) {
    case Qt::Key_Left:
        to = m_current - 1;
        break;
    case Qt::Key_Right:
        to = m_current + 1;
        break;
    case Qt::Key_Up:
        to = m_current - m_columns;
        break;
    case Qt::Key_Down:
        to = m_current + m_columns;
        break;
    case Qt::Key_PageUp:
        to = m_current - rowsShown * m_columns;
        break;
    case Qt::Key_PageDown:
        to = m_current + rowsShown * m_columns;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Holding the key down reports the emoji once, not once per repeat.
        if (!event->isAutoRepeat())
            emit emojiClicked(m_emojis[m_current]);
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    // Up and Down stay in the column; past either end nothing moves.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (to < 0 || to > last))
        return;
    // Left, Right and the page keys stop at the ends: Left from 0 gives -1, clamped to 0.
    setCurrentIndex(std::clamp(to, 0, last));
}

void EmojiGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Scrolls the kept cell back into view and tells accessibility which cell holds the focus.
    setCurrentIndex(m_current);
}

void EmojiGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints so the focus mark disappears.
    viewport()->update();
}

void EmojiGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the cell size, and so the total height and the page step.
    updateScrollBar();
}

void EmojiGrid::scrollContentsBy(int, int)
{
    // cellRect reads the scroll bar's value, so the whole viewport is redrawn rather than shifted
    // by the deltas.
    viewport()->update();
}

void EmojiGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (m_emojis.isEmpty()) {
        painter.setFont(WidgetStyle::inter(20));
        painter.setPen(QColor(0x9E, 0x9E, 0x9E));
        // In grey, in the middle, whenever the list is empty.
        painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
        return;
    }
    const int cell = cellSize();
    QFont font(emojiFamily());
    // The emoji fit inside the cell with 2 pixels around: cells of 22 draw at 18 even when the set
    // size is 32.
    font.setPixelSize(std::max(8, std::min(m_emojiSize, cell - 4)));
    painter.setFont(font);
    const QRect dirty = event->rect();
    // Only the rows the dirty rectangle touches are drawn, and never past the last row that has
    // emoji.
    const int firstRow = std::max(0, (dirty.top() + verticalScrollBar()->value()) / cell);
    const int lastRow = std::min((dirty.bottom() + verticalScrollBar()->value()) / cell,
                                 (int(m_emojis.size()) - 1) / m_columns);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int index = row * m_columns + column;
            if (index >= m_emojis.size())
                break;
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
    // The mark goes round the keyboard's cell only when AppStyle says the focus should show.
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, QRectF(cellRect(m_current)), 6);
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
        const int index = indexAt(event->position().toPoint());
        if (index >= 0) {
            // Sets the keyboard's cell directly, without the scrolling setCurrentIndex does, so
            // the keys continue from the clicked cell.
            m_current = index;
            emit emojiClicked(m_emojis[index]);
        }
        viewport()->update(); // the keyboard's mark went with the click
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}
