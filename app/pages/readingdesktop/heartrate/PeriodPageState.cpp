/*
 * Implements the bookkeeping shared by the period page states. RunningLoad counts the loaders
 * still running, and ChartRun numbers the chart runs so that only the newest one clears the
 * loading flag. The timer drives both loaders on each tick. Per-load tables keep each period's
 * failure text and whether the period has been answered.
 */
#include "pages/readingdesktop/heartrate/PeriodPageState.h"

#include "global/AliveGuard.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"

#include <QTimer>

PeriodPageState::PeriodPageState(QObject *parent)
    : QObject(parent)
{
}

PeriodPageState::~PeriodPageState() = default;

PeriodPageState::RunningLoad::RunningLoad(PeriodPageState *state)
    : m_state(state)
{
    ++state->m_running;
}

PeriodPageState::RunningLoad::~RunningLoad()
{
    // If the state is already gone, the QPointer is null and nothing is counted down or emitted.
    if (m_state && --m_state->m_running == 0)
        emit m_state->loadsFinished();
}

PeriodPageState::ChartRun::ChartRun(PeriodPageState *state)
    : m_state(state)
    , m_run(++state->m_chartRun)
{
    state->m_chartLoading = true;
}

PeriodPageState::ChartRun::~ChartRun()
{
    // An older run that ends after a newer one has started leaves m_chartLoading set, for the
    // newer run to clear.
    if (!isCurrent() || AliveGuard::isRemoved(m_state))
        return;
    m_state->m_chartLoading = false;
    emit m_state->changed();
}

void PeriodPageState::startRefreshTimer()
{
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(m_refreshIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &PeriodPageState::onRefreshTick);
    m_timer->start();
}

void PeriodPageState::setRefreshInterval(int milliseconds)
{
    m_refreshIntervalMs = milliseconds;
    if (m_timer)
        m_timer->setInterval(milliseconds);
}

void PeriodPageState::onRefreshTick()
{
    if (AliveGuard::isRemoved(this))
        return;
    getStaticData();
    getChartData();
}

QString PeriodPageState::loadFailure(int period) const
{
    const QString statistics = m_failures[int(Load::Statistics)].value(period);
    return statistics.isEmpty() ? m_failures[int(Load::Chart)].value(period) : statistics;
}

bool PeriodPageState::chartWaits(int period) const
{
    // m_answered is never cleared here, so a period that has been answered once never waits again,
    // even in later loads.
    return m_chartLoading && !m_answered[int(Load::Chart)].contains(period)
        && m_failures[int(Load::Chart)].value(period).isEmpty();
}

void PeriodPageState::setLoadOutcome(Load load, int period, const QString &failure)
{
    if (failure.isEmpty())
        m_answered[int(load)].insert(period);
    QHash<int, QString> &failures = m_failures[int(load)];
    // An unchanged failure emits nothing, so repeated identical outcomes do not redraw the page.
    if (failures.value(period) == failure)
        return;
    if (failure.isEmpty())
        failures.remove(period);
    else
        failures.insert(period, failure);
    emit changed();
}

void PeriodPageState::setPassFailed(Load load, int period, int lastPeriod, const QString &failure)
{
    setLoadOutcome(load, period, failure);
    // For example, a chart pass that fails at 2 with lastPeriod 4 gives Week its own failure, and
    // gives periods 3 and 4 the text naming Week.
    for (int notAsked = period + 1; notAsked <= lastPeriod; ++notAsked)
        setLoadOutcome(load, notAsked, notAskedText(period));
}

QString PeriodPageState::notAskedText(int failedPeriod)
{
    return QStringLiteral("Not loaded yet: it is asked for after %1, which did not load.")
        .arg(PeriodStatistics::periodTitle(failedPeriod));
}

void PeriodPageState::reloadFailed()
{
    if (AliveGuard::isRemoved(this))
        return;
    for (QHash<int, QString> &failures : m_failures)
        failures.clear();
    emit changed();
    onRefreshTick();
}
