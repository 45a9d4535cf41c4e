/*
 * Builds the Journal tab as a scroll area holding a white column: the month navigator, the journal
 * calendar, and an error view that starts hidden. The arrows and the calendar's own signals are
 * forwarded to ReportPageState's handlers. The state's changed signal only schedules a redraw
 * through m_redraw. redraw then pulls the month title, the highlight failure and the calendar
 * contents from the state.
 */
#include "pages/readingdesktop/report/JournalView.h"

#include "pages/readingdesktop/report/JournalCalendar.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/Error.h"
#include "widgets/PageStyle.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A 40 by 40 button with a 20px radius, which is half its size, so it draws as a circle.
QPushButton *arrow(const QString &text, const QString &name, const QString &spokenName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAccessibleName(spokenName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    button->setFont(WidgetStyle::inter(20, QFont::DemiBold));
    button->setStyleSheet(QStringLiteral("QPushButton { color: #444C85; background: #F2F3F5; border: none;"
                                         " border-radius: 20px; }"
                                         "QPushButton:hover { background: #E6E8F3; }"));
    return button;
}

} // namespace

JournalView::JournalView(ReportPageState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previous(arrow(QStringLiteral("\u2039"), QStringLiteral("previousMonth"), QStringLiteral("Previous month")))
    , m_month(new QLabel)
    , m_next(arrow(QStringLiteral("\u203A"), QStringLiteral("nextMonth"), QStringLiteral("Next month")))
    , m_calendar(new JournalCalendar(state))
    , m_error(new Error(QString(), [&state] { state.retryHighlights(); }))
{
    setObjectName(QStringLiteral("reportJournal"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    AccessibleWidgets::setRole(scroll, QAccessible::Pane, QStringLiteral("Journal"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content with no horizontal bar makes the column follow the viewport's width and
    // scroll only vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStyle::applyScrollBars(scroll);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("journalContent"));
    // Auto-fill with a white Window colour paints the content white instead of the parent's
    // background.
    content->setAutoFillBackground(true);
    QPalette background = content->palette();
    background.setColor(QPalette::Window, Qt::white);
    content->setPalette(background);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 16, 32, 24);
    column->setSpacing(16);

    auto *navigator = new QHBoxLayout;
    navigator->setSpacing(18);
    navigator->addStretch(1);
    navigator->addWidget(m_previous);
    m_month->setObjectName(QStringLiteral("monthTitle"));
    m_month->setFont(WidgetStyle::inter(20, QFont::DemiBold));
    m_month->setStyleSheet(QStringLiteral("color: #1F2A56;"));
    m_month->setAlignment(Qt::AlignCenter);
    // Titles narrower than 140 still take 140, so short month names do not pull the arrows inward.
    m_month->setMinimumWidth(140);
    navigator->addWidget(m_month);
    navigator->addWidget(m_next);
    navigator->addStretch(1);
    column->addLayout(navigator);
    column->addWidget(m_calendar);
    m_error->setObjectName(QStringLiteral("journalError"));
    m_error->setMinimumHeight(240);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch(1);
    scroll->setWidget(content);

    connect(m_previous, &QPushButton::clicked, this, [this] { m_state.onPreviousMonth(); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_state.onNextMonth(); });
    connect(m_calendar, &JournalCalendar::dayPressed, this, [this](QDate day) { m_state.onDayPressed(day); });
    // The calendar can change its page by itself, for example with the wheel or keyboard, so the
    // state is told about the month it now shows.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { m_state.onCalendarMonthChanged(year, month); });
    // Several changes in a row reach redraw through the scheduled call, not one redraw for each
    // signal.
    connect(&m_state, &ReportPageState::changed, this, [this] { m_redraw.schedule(); });
    // Called directly so the first frame already matches the state.
    redraw();
}

void JournalView::redraw()
{
    if (m_month->text() != m_state.monthTitle())
        m_month->setText(m_state.monthTitle());
    // As used here, showFailure reports whether a failure is shown; the calendar is hidden while
    // it is. The calendar is still redrawn so it is up to date when it returns.
    const bool failed = m_error->showFailure(m_state.highlightFailure());
    m_calendar->setVisible(!failed);
    m_calendar->redraw();
}
