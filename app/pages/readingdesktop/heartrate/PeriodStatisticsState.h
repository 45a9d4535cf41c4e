#pragma once

// What the heart-rate and SpO2 pages have in common, without widgets: the
// period statistics texts of the four periods and of the periods before
// them, their two loaders and the advisory flow behind the pages' buttons
// (the refresh timer and the load bookkeeping come from PeriodPageState).
// Each page's state derives from it, names its repository's requests and
// adds its own chart lists and chart loader.
//
// Loaders run as strict sequences of their own requests; several loaders run
// side by side, and a loader's runs may overlap (a slow server, a short
// tick). Each loader numbers its requests per period (PeriodLoads): an answer
// is dropped only when a newer request for the same period has been asked
// for, and the run goes on with its next period, so every period ends up
// filled from its latest answer and an older answer never overwrites a newer
// one. After the state has gone (deleted, or its page removed from
// navigation) an answer is dropped and no further request leaves.

#include <QWidget> // AdvisoryFlow.h returns a QPointer<QWidget> inline

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "global/PeriodLoads.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "pages/readingdesktop/advisory/AdvisoryFlow.h"
#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "pages/readingdesktop/heartrate/PeriodPageState.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"

#include <QCoroTask>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class PeriodStatisticsState : public PeriodPageState
{
    Q_OBJECT
public:
    // The texts of one current period; "" until the first answer.
    struct PeriodTexts
    {
        QString lowest;
        QString highest;
        QString average;
        QString duration;
        QString remark; // kept only where the page keeps it
        bool operator==(const PeriodTexts &) const = default;
    };

    // One statistics answer, as both pages' models carry it.
    struct StatisticsAnswer
    {
        bool hasMeta = false;
        std::optional<qint64> code;
        std::optional<QString> message; // the envelope's
        bool hasStatistics = false;
        std::optional<qint64> lowest;
        std::optional<qint64> highest;
        std::optional<qint64> average;
        std::optional<QString> duration;
        std::optional<QString> remark;

        // The answer of a page's statistics response: its envelope, and its
        // statistics record (if any) read through the record's own lowest,
        // highest and average fields.
        template <typename Response, typename Statistics>
        static StatisticsAnswer of(const Response &response, const std::optional<Statistics> &statistics,
                                   std::optional<qint64> Statistics::*lowestField,
                                   std::optional<qint64> Statistics::*highestField,
                                   std::optional<qint64> Statistics::*averageField)
        {
            StatisticsAnswer answer;
            answer.hasMeta = response.meta.has_value();
            if (response.meta) {
                answer.code = response.meta->code;
                answer.message = refusedanswer_detail::text(response.meta->message);
            }
            if (statistics) {
                answer.hasStatistics = true;
                answer.lowest = *statistics.*lowestField;
                answer.highest = *statistics.*highestField;
                answer.average = *statistics.*averageField;
                answer.duration = statistics->duration;
                answer.remark = statistics->remark;
            }
            return answer;
        }
    };

    ~PeriodStatisticsState() override;

    // Current periods (1 Today .. 4 Year), written by getStaticData.
    const PeriodTexts &current(int period) const { return m_current.at(index(period)); }
    // The periods before them (1 the previous day .. 4 the previous year),
    // written by getStaticDataAi; their duration and remark stay "".
    const PeriodTexts &previous(int period) const { return m_previous.at(index(period)); }

    const QString &todayLowest() const { return m_current[0].lowest; }
    const QString &todayHighest() const { return m_current[0].highest; }
    const QString &todayAverage() const { return m_current[0].average; }
    const QString &todayDuration() const { return m_current[0].duration; }
    const QString &weekLowest() const { return m_current[1].lowest; }
    const QString &weekHighest() const { return m_current[1].highest; }
    const QString &weekAverage() const { return m_current[1].average; }
    const QString &weekDuration() const { return m_current[1].duration; }
    const QString &monthLowest() const { return m_current[2].lowest; }
    const QString &monthHighest() const { return m_current[2].highest; }
    const QString &monthAverage() const { return m_current[2].average; }
    const QString &monthDuration() const { return m_current[2].duration; }
    const QString &yearLowest() const { return m_current[3].lowest; }
    const QString &yearHighest() const { return m_current[3].highest; }
    const QString &yearAverage() const { return m_current[3].average; }
    const QString &yearDuration() const { return m_current[3].duration; }
    const QString &yesterdayLowest() const { return m_previous[0].lowest; }
    const QString &yesterdayHighest() const { return m_previous[0].highest; }
    const QString &yesterdayAverage() const { return m_previous[0].average; }
    const QString &previousWeekLowest() const { return m_previous[1].lowest; }
    const QString &previousWeekHighest() const { return m_previous[1].highest; }
    const QString &previousWeekAverage() const { return m_previous[1].average; }
    const QString &previousMonthLowest() const { return m_previous[2].lowest; }
    const QString &previousMonthHighest() const { return m_previous[2].highest; }
    const QString &previousMonthAverage() const { return m_previous[2].average; }
    const QString &previousYearLowest() const { return m_previous[3].lowest; }
    const QString &previousYearHighest() const { return m_previous[3].highest; }
    const QString &previousYearAverage() const { return m_previous[3].average; }

    // One cycle of the four current-period requests (Today, Week, Month,
    // Year, each after the previous answer has been handled); returns at once.
    void getStaticData() override;
    // The four previous-period requests, the same way; run once per page.
    void getStaticDataAi();

    // The same loaders as tasks that complete when the run is over.
    QCoro::Task<> loadStaticData();
    QCoro::Task<> loadStaticDataAi();

    // The advisory flow of the page's buttons.
    AdvisoryFlow &advisory() const { return *m_advisory; }
    // A press of the advisory button of a tab (0 Today .. 3 Year).
    void onAdvisoryPressed(int tabIndex);
    // The texts the advisory requests read, as they stand now.
    AdvisoryStatistics advisoryStatistics() const;

protected:
    PeriodStatisticsState(AdvisoryPage page, QObject *parent);

    // The page's two statistics requests, decoded into the common answer.
    virtual QCoro::Task<StatisticsAnswer> fetchStatistic(QString reportType) = 0;
    virtual QCoro::Task<StatisticsAnswer> fetchStatisticAi(QString reportType, QString fromDate, QString toDate) = 0;
    // Whether the page keeps the remark of a current period.
    virtual bool keepsRemark(int period) const;

    static int index(int period) { return qBound(1, period, PeriodStatistics::periodCount) - 1; }

    // The chart loader of the pages. Asks for Today, Week, Month and Year in
    // turn (fetch(reportType)) and fills each period's lists anew from its
    // answer's items (itemsOf, an optional list of the answer) and their
    // readings (readingOf), unless a newer request for that period has been
    // asked for meanwhile (the answer is then dropped and the load goes on).
    // Only an answer with code 1 and its list replaces a period's lists: a
    // refusal or a failure is not "no readings", so the period keeps what
    // it showed. An answer with another code than 1 ends the load for the
    // periods up to lastRequiredPeriod; a later period with such a code is
    // passed over and the next is asked for. A failure, an answer without
    // its envelope or list, or a reading that is not a number ends the load.
    // A refusal or a failure is recorded for the period it came for, and for
    // the periods that the load then did not reach (loadFailure).
    template <typename Point, typename Fetch, typename ItemsOf, typename ReadingOf>
    QCoro::Task<> loadPeriodCharts(std::array<PeriodChartLists<Point>, PeriodStatistics::periodCount> &charts,
                                   Fetch fetch, ItemsOf itemsOf, ReadingOf readingOf, ReferenceLines lines,
                                   int lastRequiredPeriod)
    {
        AliveGuard alive(this);
        RunningLoad running(this);
        const ChartRun run(this);
        emit changed();

        constexpr int last = PeriodStatistics::periodCount;
        int period = 1;
        PeriodLoads::Ticket ticket;
        try {
            for (; period <= last; ++period) {
                ticket = m_chartLoads.ask(period);
                const auto answer = co_await fetch(QString::number(period));
                if (!alive)
                    co_return; // the page is gone
                if (!m_chartLoads.isLatest(ticket))
                    continue; // a newer request for this period fills its lists
                if (!answer.meta) {
                    setPassFailed(Load::Chart, period, last, refusalText(answer));
                    co_return;
                }
                if (!isAnswered(answer)) {
                    if (period <= lastRequiredPeriod) {
                        setPassFailed(Load::Chart, period, last, refusalText(answer));
                        co_return;
                    }
                    setLoadOutcome(Load::Chart, period, refusalText(answer));
                    continue; // this period keeps its lists
                }
                setLoadOutcome(Load::Chart, period, QString());
                const auto &items = std::invoke(itemsOf, answer);
                if (!items)
                    co_return;
                // Another answer of the same period may have filled the
                // lists already: they hold this answer's points alone.
                charts[index(period)].clear();
                const bool complete = PeriodChartSeries::build(
                    charts[index(period)], *items,
                    [&readingOf](const auto &item) { return std::invoke(readingOf, item); }, lines, period,
                    Clock::now());
                emit changed();
                if (!complete)
                    co_return;
            }
        } catch (const std::exception &) {
            if (alive && m_chartLoads.isLatest(ticket))
                setPassFailed(Load::Chart, period, last, FailureMessage::forUser(std::current_exception()));
        }
    }

private:
    std::array<PeriodTexts, PeriodStatistics::periodCount> m_current;
    std::array<PeriodTexts, PeriodStatistics::periodCount> m_previous;
    AdvisoryFlow *m_advisory;
    PeriodLoads m_staticLoads;
    PeriodLoads m_staticAiLoads;
    PeriodLoads m_chartLoads;
};
