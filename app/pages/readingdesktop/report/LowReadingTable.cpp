/*
 * Paints a three-column table of Time, Value and State under a header row, from rows given through
 * setRows. The time column is as wide as the widest time text needs, with timeWidth as its floor.
 * The value and state columns split the rest, with kTableGap between columns and rows. The same
 * lineCells geometry serves painting and the accessible grid, so spoken cell rectangles match the
 * drawn ones. The height follows the row count exactly.
 */
#include "pages/readingdesktop/report/LowReadingTable.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/WidgetStyle.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <array>

namespace {

const QColor kTableHeaderFill = QColor::fromRgba(0xFFE6E8F3);
const QColor kTableRowFill = QColor::fromRgba(0xFFF7F8FB);
const QColor kTableGrey = QColor::fromRgba(0xFF888888);
const QColor kTableDark = QColor::fromRgba(0xFF2F2C3D);
const QColor kTableNavy = QColor::fromRgba(0xFF202962);
const QColor kTableOrange = QColor::fromRgba(0xFFDB7402);
constexpr int kTableGap = 2;
constexpr int kTableTimePadding = 6;
// The room of the value and state columns together, at the least.
constexpr int kSharedMinimum = 193;

QFont tableTimeFont()
{
    return WidgetStyle::inter(12);
}

QStringList columnTitles()
{
    return {QStringLiteral("Time"), QStringLiteral("Value"), QStringLiteral("State")};
}

} // namespace

LowReadingTable::LowReadingTable(QString unit, QWidget *parent)
    : QWidget(parent)
    , m_unit(std::move(unit))
{
    // A fixed vertical policy makes the widget exactly sizeHint's height, so every row shows and
    // any scrolling is left to an outer container.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AccessibleWidgets::Grid grid;
    // The callbacks read m_rows when asked, which is why setRows must call gridChanged.
    grid.rows = [this] { return int(m_rows.size()); };
    grid.columns = [] { return 3; };
    grid.columnHeader = [](int column) { return columnTitles().value(column); };
    grid.text = [this](int row, int column) {
        const Row &line = m_rows.at(row);
        // The value cell is spoken as the value, a space and the unit; for example, "88" with unit
        // "%" reads "88 %".
        return column == 0 ? line.time : column == 1 ? line.value + QLatin1Char(' ') + m_unit : line.state;
    };
    grid.rect = [this](int row, int column) {
        // Rows are spaced rowHeight plus the gap apart, so row r starts at headerHeight + r *
        // (rowHeight + 2).
        return lineCells(headerHeight + row * (rowHeight + kTableGap), rowHeight).at(column);
    };
    AccessibleWidgets::attachGrid(this, std::move(grid));
    setAccessibleName(QStringLiteral("Low readings"));
}

void LowReadingTable::setRows(const QList<Row> &rows)
{
    // Equal rows return here, without a relayout, repaint or accessibility notice.
    if (m_rows == rows)
        return;
    m_rows = rows;
    const QFontMetrics metrics(tableTimeFont());
    int widest = 0;
    for (const Row &row : m_rows)
        widest = qMax(widest, metrics.horizontalAdvance(row.time));
    // The time text is padded on both sides plus one pixel, with timeWidth as the floor. Example:
    // a widest time of 70 gives 70 + 12 + 1 = 83 when timeWidth is smaller.
    m_timeWidth = qMax(int(timeWidth), widest + 2 * kTableTimePadding + 1);
    updateGeometry();
    update();
    AccessibleWidgets::gridChanged(this);
}

std::array<QRect, 3> LowReadingTable::lineCells(int top, int height) const
{
    const int time = m_timeWidth;
    // Halves what is left after the time column and two gaps; the state column takes the
    // remainder, so it gets any odd pixel. Example: width 300 and time 83 give value 106 and state
    // 107.
    const int shared = (width() - time - 2 * kTableGap) / 2;
    return {QRect(0, top, time, height), QRect(time + kTableGap, top, shared, height),
            QRect(time + 2 * kTableGap + shared, top, width() - time - 2 * kTableGap - shared, height)};
}

QSize LowReadingTable::sizeHint() const
{
    // Two gaps plus kSharedMinimum beside the time column. With no rows, the height is just
    // headerHeight.
    return {m_timeWidth + 2 * kTableGap + kSharedMinimum, headerHeight + int(m_rows.size()) * (rowHeight + kTableGap)};
}

QSize LowReadingTable::minimumSizeHint() const
{
    // The minimum equals the hint, so layouts cannot squeeze the columns below kSharedMinimum.
    return sizeHint();
}

void LowReadingTable::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One gap shorter than headerHeight, which leaves the gap between the header and the first
    // row.
    const auto header = lineCells(0, headerHeight - kTableGap);
    painter.setFont(WidgetStyle::inter(13, QFont::DemiBold));
    const QStringList titles = columnTitles();
    for (int i = 0; i < 3; ++i) {
        painter.fillRect(header[i], kTableHeaderFill);
        painter.setPen(kTableGrey);
        painter.drawText(header[i], Qt::AlignCenter, titles[i]);
    }

    const QFont textFont = tableTimeFont();
    const QFont valueFont = WidgetStyle::inter(15, QFont::DemiBold);
    const QFont unitFont = WidgetStyle::inter(11);
    const QFontMetrics valueMetrics(valueFont);
    const QFontMetrics unitMetrics(unitFont);
    // Only rows that meet the exposed rectangle are painted. The bounds are the rectangle's edges
    // divided by the row pitch, clamped to 0 and the last row. With no rows, last is -1 and the
    // loop does not run.
    const int first = qMax(0, (event->rect().top() - headerHeight) / (rowHeight + kTableGap));
    const int last = qMin(int(m_rows.size()) - 1, (event->rect().bottom() - headerHeight) / (rowHeight + kTableGap));
    for (int i = first; i <= last; ++i) {
        const Row &row = m_rows.at(i);
        const auto rects = lineCells(headerHeight + i * (rowHeight + kTableGap), rowHeight);
        for (const QRect &rect : rects)
            painter.fillRect(rect, kTableRowFill);
        painter.setFont(textFont);
        painter.setPen(kTableDark);
        painter.drawText(rects[0].adjusted(kTableTimePadding, 0, -kTableTimePadding, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         row.time);
        // The value and its smaller unit, centred together on one baseline.
        const int valueWidth = valueMetrics.horizontalAdvance(row.value);
        const int unitWidth = unitMetrics.horizontalAdvance(m_unit);
        // Centres the value, a 2px space and the unit as one width. The baseline centres the
        // value's ascent minus descent in the cell.
        const int left = rects[1].left() + (rects[1].width() - valueWidth - unitWidth - 2) / 2;
        const int baseline = rects[1].top() + (rects[1].height() + valueMetrics.ascent() - valueMetrics.descent()) / 2;
        painter.setPen(kTableNavy);
        painter.setFont(valueFont);
        painter.drawText(QPoint(left, baseline), row.value);
        painter.setFont(unitFont);
        painter.drawText(QPoint(left + valueWidth + 2, baseline), m_unit);
        painter.setFont(textFont);
        painter.setPen(kTableOrange);
        // The elision width matches the 4px insets on both sides.
        painter.drawText(rects[2].adjusted(4, 0, -4, 0), Qt::AlignCenter,
                         QFontMetrics(textFont).elidedText(row.state, Qt::ElideRight, rects[2].width() - 8));
    }
}
