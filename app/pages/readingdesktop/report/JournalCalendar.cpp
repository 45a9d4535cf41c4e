/*
 * Turns Qt's calendar widget into the report page's month view. Range, selection, month and
 * markers all come from ReportPageState. The widget paints each day cell itself with its markers,
 * hides the grid's weeks that lie outside the shown month, and reports taps, Return/Enter/Space
 * presses and accessible presses through dayPressed. redraw() applies the state to the widget and
 * refreshes the view and its accessible grid, so it has to run after the state changes. The inner
 * QTableView, found by type at construction, carries the event filter and the accessible grid.
 */
#include "pages/readingdesktop/report/JournalCalendar.h"

#include "global/Clock.h"
#include "global/DirectionControls.h"
#include "pages/readingdesktop/report/InfoIcon.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>

#include <algorithm>

namespace {

// Indigo marks the selected day and the first marker texts; orange marks today, the second texts
// and the info icons.
const QColor kCalendarIndigo = QColor::fromRgba(0xFF444C85);
const QColor kCalendarOrange = QColor::fromRgba(0xFFDB7402);
const QColor kCalendarGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kTeal = QColor::fromRgba(0xFF009688);
constexpr int kMaxMarkers = 5;
constexpr int kDayNamesHeight = 44;

} // namespace

// m_view is the calendar's internal table, looked up by type; if it is not found, the view setup
// below is skipped.
JournalCalendar::JournalCalendar(const ReportPageState &state, QWidget *parent)
    : QCalendarWidget(parent)
    , m_state(state)
    , m_view(findChild<QTableView *>())
{
    setObjectName(QStringLiteral("journalCalendar"));
    // A fixed US English locale and a Sunday start keep the day names and the column order the
    // same on every machine; gridStart relies on that first day.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setFirstDayOfWeek(Qt::Sunday);
    // With the built-in navigation bar hidden, the shown month follows the state's currentMonth
    // through redraw().
    setNavigationBarVisible(false);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    setFixedHeight(450);
    setCursor(Qt::PointingHandCursor);
    // A group around the view, which is the table (Qt would read the
    // calendar as a table holding that table).
    AccessibleWidgets::setRole(this, QAccessible::Grouping);
    // The day names: centred, grey, on white.
    QTextCharFormat header;
    header.setForeground(QColor(0xFF5E6E91));
    header.setFont(WidgetStyle::inter(14, QFont::DemiBold));
    setHeaderTextFormat(header);
    // Each weekday, Monday (1) through Sunday (7), gets the plain header format, which replaces
    // Qt's default colouring of weekend names.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat weekday = header;
        setWeekdayTextFormat(Qt::DayOfWeek(day), weekday);
    }
    if (auto *view = m_view) {
        view->setStyleSheet(QStringLiteral("QTableView { background: white; selection-background-color: transparent;"
                                           " outline: none; border: none; }"));
        view->horizontalHeader()->setMinimumSectionSize(10);
        // The day names keep one line's height; the weeks share the rest.
        view->verticalHeader()->setMinimumSectionSize(10);
        view->verticalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        view->verticalHeader()->resizeSection(0, kDayNamesHeight);
        // The filter turns Return, Enter and Space into dayPressed and repaints the view when
        // focus changes.
        view->installEventFilter(this);
        // Read as a table of the grid's rows as the view has them (the day
        // names as the columns' headers, then the weeks, those of other
        // months hidden), numbered as the view numbers them when it tells of
        // its current cell; each day named with its date and what it marks.
        const auto dayAt = [this](int row, int column) { return gridStart().addDays(7 * (row - 1) + column); };
        // dayAt maps a week row (1 to 6) and a column to a date: row 1, column 0 is gridStart, and
        // each later row adds seven days.
        AccessibleWidgets::Grid grid;
        grid.rows = [view] { return view->model()->rowCount(); };
        grid.columns = [] { return 7; };
        // QLocale counts Monday as 1 and Sunday as 7 while the grid starts on Sunday, so header
        // column 0 asks for 7 (Sunday) and column 3 for 3 (Wednesday).
        grid.text = [this, dayAt](int row, int column) {
            return row == 0 ? locale().dayName(column == 0 ? 7 : column, QLocale::LongFormat)
                            : dayName(dayAt(row, column));
        };
        // Hidden weeks give an empty rect. Visible cells are mapped from viewport to view
        // coordinates, because visualRect works in the viewport's.
        grid.rect = [view](int row, int column) {
            if (view->isRowHidden(row))
                return QRect();
            const QRect cell = view->visualRect(view->model()->index(row, column));
            return QRect(view->viewport()->mapTo(view, cell.topLeft()), cell.size());
        };
        grid.focused = [view](int row, int column) {
            return view->hasFocus() && view->currentIndex() == view->model()->index(row, column);
        };
        // Presses on the header row, or on days the state does not allow, do nothing.
        grid.press = [this, dayAt](int row, int column) {
            if (row > 0 && m_state.isSelectable(dayAt(row, column)))
                emit dayPressed(dayAt(row, column));
        };
        grid.headerRows = 1;
        grid.itemView = true;
        AccessibleWidgets::attachGrid(view, std::move(grid));
    }
    // Whenever the page changes, the weeks are hidden or shown again for the new month.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { showWeeksOfMonth(); });
    connect(this, &QCalendarWidget::clicked, this, &JournalCalendar::dayPressed);
    // The first redraw applies the state before the widget is ever shown.
    redraw();
}

void JournalCalendar::redraw()
{
    const QDate first = m_state.firstSelectableDay();
    const QDate last = m_state.lastSelectableDay();
    // The range is the state's selectable span, and it is set only when it differs from the
    // widget's current range.
    if (minimumDate() != first || maximumDate() != last)
        setDateRange(first, last);
    const QDate selected = m_state.selectedDate().date();
    // m_appliedSelection holds the last date pushed to Qt, so a day the keyboard moved to stays
    // until the state's date itself changes. A date outside the selectable span is never applied.
    if (selected != m_appliedSelection && m_state.isSelectable(selected)) {
        m_appliedSelection = selected;
        setSelectedDate(selected);
    }
    const QDate month = m_state.currentMonth().date();
    // Changing the page also emits currentPageChanged; the direct call after it covers the case
    // where the page stayed the same.
    if (yearShown() != month.year() || monthShown() != month.month())
        setCurrentPage(month.year(), month.month());
    showWeeksOfMonth();
    if (auto *view = m_view) {
        // paintCell reads markers and selection from the state, and Qt cannot see those change, so
        // the viewport is repainted here.
        view->viewport()->update();
        // The accessible name is the month written as "MMMM yyyy" in English, set on both the
        // calendar and its table; gridChanged is called after rows may have been hidden or shown.
        const QString name = QLocale(QLocale::English).toString(month, QStringLiteral("MMMM yyyy"));
        setAccessibleName(name);
        view->setAccessibleName(name);
        AccessibleWidgets::gridChanged(view);
    }
}

QList<JournalCalendar::MarkerPiece> JournalCalendar::markerRow(const QList<ReportPageState::Marker> &markers,
                                                                const QFontMetricsF &metrics, qreal left, qreal right,
                                                                qreal top)
{
    constexpr qreal iconSize = 11;
    constexpr qreal iconGap = 3;    // between the second text and its icon
    constexpr qreal textGap = 4;    // between the two texts of a marker
    constexpr qreal markerGap = 8;  // between markers
    const qreal height = metrics.height();
    // One ellipsis is the narrowest a text can be cut to.
    const qreal ellipsis = metrics.horizontalAdvance(QChar(0x2026));
    QList<MarkerPiece> pieces;
    qreal x = right;
    // From the last marker to the first, right to left.
    for (qsizetype i = markers.size() - 1; i >= 0; --i) {
        // The server's texts, with the direction controls that would reach
        // past them neutralised.
        const ReportPageState::Marker marker{withStrayDirectionControlsNeutralised(markers.at(i).lable1),
                                             withStrayDirectionControlsNeutralised(markers.at(i).lable2)};
        const bool hasFirst = !marker.lable1.isEmpty();
        const bool hasSecond = !marker.lable2.isEmpty();
        // A marker whose texts are both empty takes neither space nor a gap.
        if (!hasFirst && !hasSecond)
            continue;
        // fixed is the space a marker needs apart from its texts: the icon and its gap when there
        // is a second text, plus the gap between the texts when there are both.
        const qreal fixed = (hasSecond ? iconSize + iconGap : 0) + (hasFirst && hasSecond ? textGap : 0);
        const qreal room = x - left - fixed;
        // Too little room for a text's ellipsis: this marker and those
        // before it are left out rather than cut at the cell's edge.
        if (room < ellipsis * (int(hasFirst) + int(hasSecond)))
            break;
        const qreal firstWidth = hasFirst ? metrics.horizontalAdvance(marker.lable1) : 0;
        const qreal secondWidth = hasSecond ? metrics.horizontalAdvance(marker.lable2) : 0;
        qreal firstRoom = firstWidth;
        qreal secondRoom = secondWidth;
        if (firstWidth + secondWidth > room) {
            // The first text (the feeling) keeps up to three fifths of the
            // room, or all it needs when the second needs less than the rest.
            if (!hasSecond) {
                firstRoom = room;
            } else if (!hasFirst) {
                secondRoom = room;
            } else {
                // For example, with room 100, a first text of 80 and a second of 50: max(60, 50)
                // is 60, min(80, 60) is 60, so the first gets 60 and the second 40.
                firstRoom = std::min(firstWidth, std::max(room * 3 / 5, room - secondWidth));
                secondRoom = room - firstRoom;
            }
        }
        if (hasSecond) {
            x -= iconSize;
            // The icon sits at the marker's right end, centred vertically on the text line.
            pieces.append({MarkerPiece::Kind::Icon, QString(), QRectF(x, top + (height - iconSize) / 2, iconSize, iconSize)});
            x -= iconGap;
            // x moves by the width of the elided text, not by its allowed room, so a short text
            // leaves no gap.
            const QString shown = metrics.elidedText(marker.lable2, Qt::ElideRight, secondRoom);
            const qreal width = metrics.horizontalAdvance(shown);
            x -= width;
            pieces.append({MarkerPiece::Kind::Second, shown, QRectF(x, top, width, height)});
            if (hasFirst)
                x -= textGap;
        }
        if (hasFirst) {
            const QString shown = metrics.elidedText(marker.lable1, Qt::ElideRight, firstRoom);
            const qreal width = metrics.horizontalAdvance(shown);
            x -= width;
            pieces.append({MarkerPiece::Kind::First, shown, QRectF(x, top, width, height)});
        }
        x -= markerGap;
    }
    return pieces;
}

// The accessible name of a day is its long English date, followed by each marker's non-blank
// texts, trimmed and joined by commas.
QString JournalCalendar::dayName(QDate day) const
{
    QStringList parts{QLocale(QLocale::English).toString(day, QStringLiteral("dddd d MMMM yyyy"))};
    for (const ReportPageState::Marker &marker : m_state.highlightEvents().value(day)) {
        for (const QString &label : {marker.lable1, marker.lable2})
            if (!label.trimmed().isEmpty())
                parts << label.trimmed();
    }
    return parts.join(QStringLiteral(", "));
}

bool JournalCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Return, Enter and Space without modifiers press the day the keyboard is on.
            // Auto-repeats are consumed as well, so holding a key neither presses again nor
            // reaches Qt.
            const bool press = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
            if (press && key->modifiers() == Qt::NoModifier) {
                if (!key->isAutoRepeat())
                    emit dayPressed(selectedDate());
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            m_view->viewport()->update(); // the keyboard's day shows its mark, or no longer
            break;
        default:
            break;
        }
    }
    // Every other event, including other keys, goes on to Qt's own handling.
    return QCalendarWidget::eventFilter(watched, event);
}

// QDate counts Monday as 1 and Sunday as 7, so % 7 turns Sunday into 0. For example, a month
// starting on a Wednesday (3) with a Sunday start (0) gives an offset of 3, so the grid begins on
// the Sunday before.
QDate JournalCalendar::gridStart() const
{
    const QDate firstOfMonth(yearShown(), monthShown(), 1);
    int offset = (firstOfMonth.dayOfWeek() % 7) - (firstDayOfWeek() % 7);
    if (offset < 0)
        offset += 7;
    // A month starting on the first column still has a week of the
    // previous month above it in the grid.
    if (offset == 0)
        offset = 7;
    return firstOfMonth.addDays(-offset);
}

void JournalCalendar::showWeeksOfMonth()
{
    auto *view = m_view;
    if (!view)
        return;
    const QDate start = gridStart();
    // Row 0 holds the day names; rows 1 to 6 the weeks.
    for (int week = 0; week < 6; ++week) {
        const QDate first = start.addDays(7 * week);
        const QDate last = first.addDays(6);
        // A week belongs to the month when its first or last day falls in it, so partial weeks at
        // either end stay visible.
        const bool ofMonth = (first.month() == monthShown() && first.year() == yearShown())
            || (last.month() == monthShown() && last.year() == yearShown());
        // setRowHidden is called only when a row's state actually has to change.
        if (view->isRowHidden(week + 1) == ofMonth)
            view->setRowHidden(week + 1, !ofMonth);
    }
}

// Counts the visible week rows, giving 0 when there is no view.
int JournalCalendar::weeksShown() const
{
    auto *view = m_view;
    int weeks = 0;
    for (int week = 1; view && week <= 6; ++week)
        weeks += view->isRowHidden(week) ? 0 : 1;
    return weeks;
}

// Returns the first date of the first visible week, or an invalid date when no week is visible or
// there is no view.
QDate JournalCalendar::firstDayShown() const
{
    auto *view = m_view;
    for (int week = 1; view && week <= 6; ++week)
        if (!view->isRowHidden(week))
            return gridStart().addDays(7 * (week - 1));
    return {};
}

QRect JournalCalendar::cellRect(QDate day) const
{
    auto *view = m_view;
    if (!view)
        return {};
    // index is the day's place among the grid's 42 cells, and index / 7 + 1 skips the header row.
    // For example, gridStart plus 10 days is row 2, column 3; days off the grid or in a hidden
    // week give an empty rect.
    const qint64 index = gridStart().daysTo(day);
    if (index < 0 || index >= 42 || view->isRowHidden(int(index / 7) + 1))
        return {};
    const QModelIndex cell = view->model()->index(int(index / 7) + 1, int(index % 7));
    const QRect rect = view->visualRect(cell);
    // The cell is mapped from viewport coordinates to the calendar's own coordinates.
    return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

void JournalCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, Qt::white);

    const QDate today = Clock::now().date();
    const bool selectable = m_state.isSelectable(date);
    const bool selected = date == m_state.selectedDate().date();
    const bool isToday = date == today;
    const bool shownMonth = date.month() == monthShown() && date.year() == yearShown();
    // nextMonth is true for a day in any month after the shown one; days from the previous month
    // leave it false.
    const bool nextMonth = QDate(date.year(), date.month(), 1) > QDate(yearShown(), monthShown(), 1);
    const bool weekend = date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
    const auto markers = m_state.highlightEvents().value(date);
    const bool marked = !markers.isEmpty();

    // The flat button of the day.
    const QRectF box = QRectF(rect).adjusted(3, 3, -3, -3);
    // When a day is both selected and today, the selected indigo outline wins over today's orange.
    if (selected || isToday) {
        painter->setPen(QPen(selected ? kCalendarIndigo : kCalendarOrange, 1.2));
        painter->setBrush(selected ? QColor(0xFFE6E8F3) : QColor(0xFFFFF3E6));
        painter->drawRoundedRect(box, 8, 8);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xFFF7F8FB));
        painter->drawRoundedRect(box, 8, 8);
    }
    // The day the keyboard is on.
    if (date == selectedDate() && AppStyle::showsFocusMark(m_view))
        AppStyle::paintFocusMark(*painter, box, 8);

    QColor number = kCalendarIndigo;
    int size = 15;
    // The first matching case sets the colour. Unselectable days are faint on the shown month's
    // weekends and teal otherwise; then come selected (indigo, 18 when marked), today (orange),
    // and next month (grey, or blue at 18 on a marked weekday).
    if (!selectable) {
        number = shownMonth && weekend ? QColor(0, 0, 0, 90) : kTeal;
    } else if (selected) {
        number = kCalendarIndigo;
        if (marked)
            size = 18;
    } else if (isToday) {
        number = kCalendarOrange;
    } else if (nextMonth) {
        number = kCalendarGrey;
        if (marked && !weekend) {
            number = kBlue;
            size = 18;
        }
    }
    painter->setPen(number);
    painter->setFont(WidgetStyle::inter(size, marked || selected ? QFont::DemiBold : QFont::Normal));
    // A marked day's number moves into the top 55% of the box, leaving the bottom free for the
    // markers.
    const QRectF numberArea = marked ? QRectF(box.left(), box.top() + 4, box.width(), box.height() * 0.55) : box;
    painter->drawText(numberArea, Qt::AlignCenter, QString::number(date.day()));

    // The markers along the bottom, right-aligned, up to five.
    if (marked) {
        const QFont font = WidgetStyle::inter(11, QFont::Medium);
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        const QRectF row = box.adjusted(6, 0, -6, 0);
        const QList<MarkerPiece> pieces =
            markerRow(markers.mid(0, kMaxMarkers), metrics, row.left(), row.right(), box.bottom() - 4 - metrics.height());
        for (const MarkerPiece &piece : pieces) {
            if (piece.kind == MarkerPiece::Kind::Icon) {
                InfoIcon::paint(*painter, piece.rect, kCalendarOrange);
                continue;
            }
            painter->setPen(piece.kind == MarkerPiece::Kind::First ? kCalendarIndigo : kCalendarOrange);
            painter->drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
        }
    }
    painter->restore();
}
