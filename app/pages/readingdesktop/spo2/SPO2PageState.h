#pragma once

// The SpO2 statistics page without widgets: the period statistics texts
// (PeriodStatisticsState) with the remarks of Today, Week and Year, the
// sixteen chart lists of the four periods, the chart loader, the refresh
// timer and the advisory flow.
//
// Creation starts getStaticData, getStaticDataAi and getChartData (in this
// order, none awaited) and then the 55-second refresh timer. Deleting the
// state (or removing its page from navigation) stops everything: no further
// request leaves, and answers still on their way are dropped.

#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsState.h"
#include "pages/readingdesktop/spo2/ChartData.h"

#include <QList>

#include <array>
#include <memory>

class SP02Repository;

class SPO2PageState : public PeriodStatisticsState
{
    Q_OBJECT
public:
    using Point = spo2page::ChartData;
    using ChartLists = PeriodChartLists<Point>;

    // The reference lines: upper 100, lower 90, and the transparent middle 90.
    static constexpr ReferenceLines referenceLines{100, 90, 90};
    static QString unit() { return QStringLiteral("%"); }

    explicit SPO2PageState(QObject *parent = nullptr);
    ~SPO2PageState() override;

    SP02Repository &sp02repository() const { return *m_sp02repository; }

    // The remarks kept ("" until the first answer, "null" when absent).
    const QString &todayRemark() const { return current(1).remark; }
    const QString &weekRemark() const { return current(2).remark; }
    const QString &yearRemark() const { return current(4).remark; }

    // The four lists of a period (1 Today .. 4 Year).
    const ChartLists &chartLists(int period) const { return m_charts.at(index(period)); }

    const QList<Point> &todayChartData() const { return m_charts[0].readings; }
    const QList<Point> &todayLine100() const { return m_charts[0].upper; }
    const QList<Point> &todayLine90() const { return m_charts[0].lower; }
    const QList<Point> &todayMiddleLine() const { return m_charts[0].middle; }
    const QList<Point> &weekChartData() const { return m_charts[1].readings; }
    const QList<Point> &weekLine100() const { return m_charts[1].upper; }
    const QList<Point> &weekLine90() const { return m_charts[1].lower; }
    const QList<Point> &weekMiddleLine() const { return m_charts[1].middle; }
    const QList<Point> &monthChartData() const { return m_charts[2].readings; }
    const QList<Point> &monthLine100() const { return m_charts[2].upper; }
    const QList<Point> &monthLine90() const { return m_charts[2].lower; }
    const QList<Point> &monthMiddleLine() const { return m_charts[2].middle; }
    const QList<Point> &yearChartData() const { return m_charts[3].readings; }
    const QList<Point> &yearLine100() const { return m_charts[3].upper; }
    const QList<Point> &yearLine90() const { return m_charts[3].lower; }
    const QList<Point> &yearMiddleLine() const { return m_charts[3].middle; }

    // Asks for Today, Week, Month and Year in turn and fills each period's
    // lists anew from its answer with code 1 (a period whose answer does not
    // come, or is refused, keeps its lists). Today or Week answered with
    // another code than 1 ends the load; Month with such a code is passed
    // over and the Year is asked for. A failure, an answer without its
    // envelope or list, or a missing reading ends the load.
    void getChartData() override;
    QCoro::Task<> loadChartData();

protected:
    QCoro::Task<StatisticsAnswer> fetchStatistic(QString reportType) override;
    QCoro::Task<StatisticsAnswer> fetchStatisticAi(QString reportType, QString fromDate, QString toDate) override;
    // Today's, the Week's and the Year's remark; not the Month's.
    bool keepsRemark(int period) const override { return period != 3; }

private:
    std::shared_ptr<SP02Repository> m_sp02repository;
    std::array<ChartLists, PeriodStatistics::periodCount> m_charts;
};
