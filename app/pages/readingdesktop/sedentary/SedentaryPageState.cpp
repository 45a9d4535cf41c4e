/*
 * Holds the sedentary page's texts and chart lists for each period and fills them with two
 * coroutine passes started in the constructor. The statistics pass fills shortest, longest, total,
 * duration and longest hours; the chart pass fills the points. Each pass walks the periods from 1
 * up to periodCount through HeartRateRepository and may stop early. Each request takes a ticket
 * from its PeriodLoads so that a superseded answer is skipped, and outcomes are recorded per
 * period with changed() emitted when data moves. Period 1 keeps lists of its own; the other
 * periods are reached through otherIndex.
 */
#include "pages/readingdesktop/sedentary/SedentaryPageState.h"

#include "global/AliveGuard.h"
#include "global/ProfileLog.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "repository/HeartRateRepository.h"
#include "widgets/ChartRules.h"

#include <QScopeGuard>

#include <exception>

using sedentarypage::ChartDataWeek;
using sedentarypage::ChartDataWeek1;

namespace {

// A statistic as the page keeps it: the text, or "-" when it is absent.
QString statisticText(const std::optional<QString> &value)
{
    // An absent statistic is kept as "-", never as an empty text, which the page reads as not
    // loaded yet.
    return value ? *value : QStringLiteral("-");
}

} // namespace

SedentaryPageState::SedentaryPageState(QObject *parent)
    : PeriodPageState(parent)
    , m_heartRateRepository(std::make_shared<HeartRateRepository>())
{
    // Both passes are started before the refresh timer.
    getStaticData();
    getChartData();
    startRefreshTimer();
}

SedentaryPageState::~SedentaryPageState() = default;

bool SedentaryPageState::isChartEmpty(int period) const
{
    // Any period of 1 or less is treated as the Day lists.
    if (period <= 1)
        return m_dayChartData.isEmpty() && m_dayLineData.isEmpty();
    return chartData(period).isEmpty() && lineData(period).isEmpty();
}

void SedentaryPageState::clearChart(int period)
{
    if (period <= 1) {
        m_dayChartData.clear();
        m_dayLineData.clear();
    } else {
        m_chartData[otherIndex(period)].clear();
        m_lineData[otherIndex(period)].clear();
    }
}

void SedentaryPageState::getStaticData()
{
    // The returned task is not awaited: the coroutine runs until its first co_await and then
    // resumes by itself.
    loadStaticData(); // runs on its own
}

QCoro::Task<> SedentaryPageState::loadStaticData()
{
    AliveGuard alive(this);
    RunningLoad running(this);
    // A local copy of the pointer, so the repository outlives the page while the coroutine is
    // suspended.
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    // However the pass ends, unless the page has gone.
    const auto ended = qScopeGuard([this, alive] {
        // Checks alive before touching members; the flag is set and announced only once.
        if (alive && !m_statisticsPassEnded) {
            m_statisticsPassEnded = true;
            emit changed();
        }
    });
    // Declared outside the try, so the catch knows which period failed and whether that request is
    // still the latest.
    int period = 1;
    PeriodLoads::Ticket ticket;
    try {
        for (; period <= periodCount; ++period) {
            ticket = m_staticLoads.ask(period);
            const ResponseStatstics answer = co_await repository->getSedentaryStatisticReport(QString::number(period));
            if (!alive)
                co_return; // the page is gone
            if (!m_staticLoads.isLatest(ticket))
                continue; // a newer request for this period fills it
            // An answer without meta marks the pass as failed from this period on and ends it.
            if (!answer.meta) {
                setPassFailed(Load::Statistics, period, periodCount, refusalText(answer));
                co_return;
            }
            if (!isAnswered(answer)) {
                setLoadOutcome(Load::Statistics, period, refusalText(answer));
                continue; // the period keeps its texts
            }
            setLoadOutcome(Load::Statistics, period, QString());
            // An accepted answer without a record ends the pass, and the later periods are not
            // asked.
            if (!answer.sedentaryStatistic)
                co_return;
            const sedentary_statistics::SedentaryStatistic &record = *answer.sedentaryStatistic;
            PeriodTexts &texts = m_texts[index(period)];
            texts.shortest = statisticText(record.shortest);
            texts.longest = statisticText(record.longest);
            texts.total = statisticText(record.total);
            texts.duration = statisticText(record.duration);
            std::optional<qint64> hours;
            if (record.longest) {
                // "05:30" gives 5. A longest that does not parse leaves the period's previous
                // hours in place.
                hours = longestHoursOf(*record.longest);
                if (hours)
                    m_longestHours[index(period)] = *hours;
            }
            emit changed();
            // The texts are already published, but an unparsable longest is logged and the pass
            // stops.
            if (record.longest && !hours) {
                qCDebug(lcProfileData) << "The longest time:" << *record.longest;
                co_return;
            }
        }
    } catch (const std::exception &) {
        // A failed request ends the pass; the next tick starts a new one.
        if (alive && m_staticLoads.isLatest(ticket))
            setPassFailed(Load::Statistics, period, periodCount, FailureMessage::forUser(std::current_exception()));
    }
}

void SedentaryPageState::getChartData()
{
    loadChartData(); // runs on its own
}

QCoro::Task<> SedentaryPageState::loadChartData()
{
    AliveGuard alive(this);
    RunningLoad running(this);
    const ChartRun run(this);
    const std::shared_ptr<HeartRateRepository> repository = m_heartRateRepository;
    emit changed();

    int period = 1;
    PeriodLoads::Ticket ticket;
    try {
        for (; period <= periodCount; ++period) {
            ticket = m_chartLoads.ask(period);
            const ResponseSedenatryReport answer = co_await repository->getSedentary(QString::number(period));
            if (!alive)
                co_return; // the page is gone
            if (!m_chartLoads.isLatest(ticket))
                continue; // a newer request for this period fills its lists
            // Only an answer with code 1 and its list replaces the period's
            // lists: a refusal or a failure is not "no sedentary time", and
            // the page says so.
            if (!answer.meta) {
                setPassFailed(Load::Chart, period, periodCount, refusalText(answer));
                co_return;
            }
            if (!isAnswered(answer)) {
                setLoadOutcome(Load::Chart, period, refusalText(answer));
                continue; // this period keeps its lists
            }
            setLoadOutcome(Load::Chart, period, QString());
            // An accepted answer without a list ends the pass.
            if (!answer.reportData)
                co_return;
            // An older pass may have filled the lists: they hold this
            // answer's points alone.
            clearChart(period);
            // On false the pass stops, and the lists keep only the points appended before the
            // incomplete item.
            const bool complete = appendPoints(period, *answer.reportData);
            emit changed();
            if (!complete)
                co_return;
        }
    } catch (const std::exception &) {
        // A failed request ends the pass; the next tick starts a new one.
        if (alive && m_chartLoads.isLatest(ticket))
            setPassFailed(Load::Chart, period, periodCount, FailureMessage::forUser(std::current_exception()));
    }
}

bool SedentaryPageState::appendPoints(int period, const std::vector<reportSedenatry::ReportData> &items)
{
    if (period == 1) {
        for (const reportSedenatry::ReportData &item : items) {
            // A Day item needs all three fields; the first incomplete item stops the run, so the
            // line list is not filled.
            if (!item.sedentary || !item.lable || !item.lable1)
                return false;
            m_dayChartData.append(ChartDataWeek1{*item.lable, *item.sedentary, *item.lable1});
        }
        // The line is built only after every item has passed, so on success the Day lists have
        // equal lengths.
        for (const reportSedenatry::ReportData &item : items)
            m_dayLineData.append(ChartDataWeek1{*item.lable, referenceMinutes, *item.lable1});
        return true;
    }
    QList<ChartDataWeek> &chart = m_chartData[otherIndex(period)];
    for (const reportSedenatry::ReportData &item : items) {
        if (!item.sedentary)
            return false;
        // Only lable1 labels the other periods; lable is not needed here.
        chart.append(ChartDataWeek{PeriodChartSeries::label(item.lable1), double(*item.sedentary)});
    }
    QList<ChartDataWeek> &line = m_lineData[otherIndex(period)];
    for (const reportSedenatry::ReportData &item : items)
        line.append(ChartDataWeek{PeriodChartSeries::label(item.lable1), double(referenceMinutes)});
    return true;
}

QString SedentaryPageState::intToTimeLeft(qint64 minutes)
{
    // 135 minutes gives 8100 seconds, 2 hours and 15 left over, so "02 hrs, 15 min".
    // rightJustified pads but does not cut, so 125 hours shows as "125".
    const qint64 seconds = minutes * 60;
    const qint64 hours = seconds / 3600;
    const qint64 rest = (seconds - hours * 3600) / 60;
    return QString::number(hours).rightJustified(2, u'0') + QStringLiteral(" hrs, ")
        + QString::number(rest).rightJustified(2, u'0') + QStringLiteral(" min");
}

std::optional<qint64> SedentaryPageState::longestHoursOf(const QString &longest)
{
    // Only the text before the first ':' is read, so "12:30" gives 12 and a text without a colon
    // is read whole; any text ChartRules cannot read as a whole number gives nothing.
    return ChartRules::parseWholeNumber(longest.section(u':', 0, 0).trimmed());
}
