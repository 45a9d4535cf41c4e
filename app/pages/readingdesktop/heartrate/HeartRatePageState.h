#pragma once

// The heart-rate statistics page without widgets: the period statistics
// texts (PeriodStatisticsState), the sixteen chart lists of the four periods,
// the chart loader, the refresh timer and the advisory flow.
//
// Creation starts getStaticData, getChartData and getStaticDataAi (in this
// order, none awaited) and then the 55-second refresh timer. Deleting the
// state (or removing its page from navigation) stops everything: no further
// request leaves, and answers still on their way are dropped.

#include "pages/readingdesktop/heartrate/ChartDataWeek.h"
#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsState.h"

#include <QList>

#include <array>
#include <memory>

class HeartRateRepository;

class HeartRatePageState : public PeriodStatisticsState
{
    Q_OBJECT
public:
    using Point = heartratepage::ChartDataWeek;
    using ChartLists = PeriodChartLists<Point>;

    // The reference lines: upper 100, lower 60, and the transparent middle 80.
    static constexpr ReferenceLines referenceLines{100, 60, 80};
    static QString unit() { return QStringLiteral("bpm"); }

    explicit HeartRatePageState(QObject *parent = nullptr);
    ~HeartRatePageState() override;

    HeartRateRepository &heartRateRepository() const { return *m_heartRateRepository; }

    // The four lists of a period (1 Today .. 4 Year).
    const ChartLists &chartLists(int period) const { return m_charts.at(index(period)); }

    const QList<Point> &todayChartData() const { return m_charts[0].readings; }
    const QList<Point> &todayLine100() const { return m_charts[0].upper; }
    const QList<Point> &todayLine60() const { return m_charts[0].lower; }
    const QList<Point> &todayLine80() const { return m_charts[0].middle; }
    const QList<Point> &weekChartData() const { return m_charts[1].readings; }
    const QList<Point> &weekLine100() const { return m_charts[1].upper; }
    const QList<Point> &weekLine60() const { return m_charts[1].lower; }
    const QList<Point> &weekLine80() const { return m_charts[1].middle; }
    const QList<Point> &monthChartData() const { return m_charts[2].readings; }
    const QList<Point> &monthLine100() const { return m_charts[2].upper; }
    const QList<Point> &monthLine60() const { return m_charts[2].lower; }
    const QList<Point> &monthLine80() const { return m_charts[2].middle; }
    const QList<Point> &yearChartData() const { return m_charts[3].readings; }
    const QList<Point> &yearLine100() const { return m_charts[3].upper; }
    const QList<Point> &yearLine60() const { return m_charts[3].lower; }
    const QList<Point> &yearLine80() const { return m_charts[3].middle; }

    // Asks for Today, Week, Month and Year in turn and fills each period's
    // lists anew from its answer with code 1 (a period whose answer does not
    // come, or is refused, keeps its lists). Today answered with another
    // code than 1 ends the load; another period with such a code is passed
    // over and the next is asked for. A failure, an answer without its
    // envelope or list, or a reading that is not a number ends the load.
    void getChartData() override;
    QCoro::Task<> loadChartData();

protected:
    QCoro::Task<StatisticsAnswer> fetchStatistic(QString reportType) override;
    QCoro::Task<StatisticsAnswer> fetchStatisticAi(QString reportType, QString fromDate, QString toDate) override;

private:
    std::shared_ptr<HeartRateRepository> m_heartRateRepository;
    std::array<ChartLists, PeriodStatistics::periodCount> m_charts;
};
