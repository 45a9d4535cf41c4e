/*
 * Builds the heart-rate page: a state owned by the page, a PeriodStatisticsView over it whose
 * chart callback asks HeartRateCharts for a period's chart, and a margin-free layout that holds
 * the view.
 */
#include "pages/readingdesktop/heartrate/HeartRatePage.h"

#include "pages/readingdesktop/heartrate/HeartRateCharts.h"
#include "pages/readingdesktop/heartrate/HeartRatePageState.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"

#include <QVBoxLayout>

HeartRatePage::HeartRatePage(QWidget *parent)
    : QWidget(parent)
    , m_state(new HeartRatePageState(this))
{
    setObjectName(QStringLiteral("heartRatePage"));
    // The chart callback captures this copy of the state pointer, not the page.
    HeartRatePageState *state = m_state;
    m_view = new PeriodStatisticsView(
        *m_state,
        {QStringLiteral("Heart Rate"), HeartRatePageState::unit(), QStringLiteral("What does my heart rate mean?")},
        [state](int period) { return HeartRateCharts::chartSpec(*state, period); }, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}
