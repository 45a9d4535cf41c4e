#pragma once

// The Journal tab of the report page: the month navigator (a left arrow,
// the month's title, a right arrow) over the journal calendar. Pressing a
// day asks the state for that day's journal; the page opens the popup. When
// the month's highlights could not be loaded, the error view with "Retry"
// takes the calendar's place: a calendar without its markers would read as
// a month without entries.

#include "widgets/CoalescedCall.h"

#include <QWidget>

class Error;
class JournalCalendar;
class QLabel;
class QPushButton;
class ReportPageState;

class JournalView : public QWidget
{
    Q_OBJECT
public:
    explicit JournalView(ReportPageState &state, QWidget *parent = nullptr);

    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *monthLabel() const { return m_month; }
    JournalCalendar *calendar() const { return m_calendar; }
    Error *highlightError() const { return m_error; }

    void redraw();

private:
    ReportPageState &m_state;
    QPushButton *m_previous;
    QLabel *m_month;
    QPushButton *m_next;
    JournalCalendar *m_calendar;
    Error *m_error;
    CoalescedCall m_redraw{this, [this] { redraw(); }};
};
