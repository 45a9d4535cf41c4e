/*
 * Builds the SpO2 page: it creates its SPO2PageState as a child and a PeriodStatisticsView over it
 * that draws each period through SPO2Charts::chartSpec.
 */
#include "pages/readingdesktop/spo2/SPO2Page.h"

#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"
#include "pages/readingdesktop/spo2/SPO2Charts.h"
#include "pages/readingdesktop/spo2/SPO2PageState.h"

#include <QVBoxLayout>

SPO2Page::SPO2Page(QWidget *parent)
    : QWidget(parent)
    , m_state(new SPO2PageState(this))
{
    setObjectName(QStringLiteral("spo2Page"));
    // The chart lambda captures this state pointer rather than the page, so each draw reads the
    // state's current lists and texts.
    SPO2PageState *state = m_state;
    m_view = new PeriodStatisticsView(
        *m_state, {QStringLiteral("SPO2"), SPO2PageState::unit(), QStringLiteral("What does my spo2 mean?")},
        [state](int period) { return SPO2Charts::chartSpec(*state, period); }, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}
