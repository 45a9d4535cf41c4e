#pragma once

// The journal's month calendar: a grid of seven columns (weeks from Sunday,
// the short English day names above them), each day a flat cell twice as
// wide as high with its number in the middle and, along its bottom, the
// markers of that day (up to five side by side: the first text in indigo,
// the second in orange with an information icon when there is one). The
// selected day and today have a stronger fill and a border. Days outside
// the selectable range are drawn faded and ignore presses. The wheel moves
// a month at a time; the page's own navigator replaces the calendar's
// header.
//
// By keyboard the arrows move from day to day (and on to the next or the
// previous month), the day reached showing the focus mark; Return, Enter
// or Space press it as a click does.

#include "pages/readingdesktop/report/ReportPageState.h"

#include <QCalendarWidget>

class QFontMetricsF;
class QTableView;

class JournalCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit JournalCalendar(const ReportPageState &state, QWidget *parent = nullptr);

    // Takes the state's month, selected day, range and markers.
    void redraw();

    // Where a day's cell is (empty when the day is not in the grid shown).
    QRect cellRect(QDate day) const;
    // The weeks shown for the month on the page, and the first day shown.
    int weeksShown() const;
    QDate firstDayShown() const;
    // A day as screen readers say it: its date and its markers.
    QString dayName(QDate day) const;

    // One piece of a day's marker row as it is drawn: a text (whole, or cut
    // with an ellipsis where the row is too narrow for it) or an icon.
    struct MarkerPiece
    {
        enum class Kind { First, Second, Icon };
        Kind kind;
        QString text; // empty for the icon
        QRectF rect;
    };
    // The pieces of the markers of a day, right-aligned at `right` and never
    // reaching left of `left`: a marker that does not fit whole shares the
    // room between its two texts (the first keeping up to three fifths),
    // each cut with an ellipsis where it needs more; markers with no room
    // left are not drawn.
    static QList<MarkerPiece> markerRow(const QList<ReportPageState::Marker> &markers, const QFontMetricsF &metrics,
                                        qreal left, qreal right, qreal top);

signals:
    // A day was pressed: clicked, or chosen with the keyboard.
    void dayPressed(QDate day);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The first day of the underlying six-week grid (the month before shows
    // at least one day in it, as the base class lays it out).
    QDate gridStart() const;
    // Hides the grid's weeks that hold no day of the month shown.
    void showWeeksOfMonth();

    const ReportPageState &m_state;
    QTableView *m_view;
    // The state's selected day last put on the grid: the keyboard's day
    // stays where the arrows took it until the state selects another.
    QDate m_appliedSelection;
};
