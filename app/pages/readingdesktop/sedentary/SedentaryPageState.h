#pragma once

// The sedentary-time page without widgets: for Day, Week, Month and Year the
// Shortest, Longest and Total texts with the period text and the whole hours
// of Longest, the area and 240-minute line points of each period's chart,
// the two loaders and the 55-second refresh timer (PeriodPageState).
//
// Creation starts a statistics pass and a chart pass (neither awaited) and
// then the timer, whose every tick starts both again. A pass asks for the
// periods in turn ("1" Day .. "4" Year), each request after the previous
// answer. Passes may overlap (a slow server); each loader numbers its
// requests per period (PeriodLoads), so an answer is used only when no
// newer request for its period has been asked for: an older pass never
// writes into a list that a newer pass fills, and goes on with its next
// period. Deleting the state (or removing its page from navigation) stops
// everything: no further request leaves, and answers still on their way
// are dropped.

#include "global/PeriodLoads.h"
#include "model/reportSedenatry/ReportData.h"
#include "pages/readingdesktop/heartrate/PeriodPageState.h"
#include "pages/readingdesktop/sedentary/ChartDataWeek.h"
#include "pages/readingdesktop/sedentary/ChartDataWeek1.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class HeartRateRepository;

class SedentaryPageState : public PeriodPageState
{
    Q_OBJECT
public:
    static constexpr int periodCount = 4;
    // The reference line: four hours.
    static constexpr qint64 referenceMinutes = 240;

    // The texts of one period: "" until the first answer, "-" for a value
    // the answer did not carry.
    struct PeriodTexts
    {
        QString shortest;
        QString longest;
        QString total;
        QString duration;
        bool operator==(const PeriodTexts &) const = default;
    };

    explicit SedentaryPageState(QObject *parent = nullptr);
    ~SedentaryPageState() override;

    HeartRateRepository &heartRateRepository() const { return *m_heartRateRepository; }

    // Period 1 Day .. 4 Year.
    const PeriodTexts &texts(int period) const { return m_texts.at(index(period)); }
    // The whole hours of the period's Longest text (0 until one is read).
    qint64 longestHours(int period) const { return m_longestHours.at(index(period)); }
    // Whether a statistics pass has come to its end (its periods answered,
    // passed over or not reached): a period still without texts then has
    // none to show.
    bool hasStatisticsPassEnded() const { return m_statisticsPassEnded; }

    const QString &dayShortest() const { return m_texts[0].shortest; }
    const QString &dayLongest() const { return m_texts[0].longest; }
    const QString &dayTotal() const { return m_texts[0].total; }
    const QString &dayDuration() const { return m_texts[0].duration; }
    const QString &weekShortest() const { return m_texts[1].shortest; }
    const QString &weekLongest() const { return m_texts[1].longest; }
    const QString &weekTotal() const { return m_texts[1].total; }
    const QString &weekDuration() const { return m_texts[1].duration; }
    const QString &monthShortest() const { return m_texts[2].shortest; }
    const QString &monthLongest() const { return m_texts[2].longest; }
    const QString &monthTotal() const { return m_texts[2].total; }
    const QString &monthDuration() const { return m_texts[2].duration; }
    const QString &yearShortest() const { return m_texts[3].shortest; }
    const QString &yearLongest() const { return m_texts[3].longest; }
    const QString &yearTotal() const { return m_texts[3].total; }
    const QString &yearDuration() const { return m_texts[3].duration; }
    qint64 dayLongestHours() const { return m_longestHours[0]; }
    qint64 weekLongestHours() const { return m_longestHours[1]; }
    qint64 monthLongestHours() const { return m_longestHours[2]; }
    qint64 yearLongestHours() const { return m_longestHours[3]; }

    // Day: one area point per item (x = lable, y = sedentary, z = lable1)
    // and one 240-minute point per item.
    const QList<sedentarypage::ChartDataWeek1> &dayChartData() const { return m_dayChartData; }
    const QList<sedentarypage::ChartDataWeek1> &dayLineData() const { return m_dayLineData; }
    // Week (2), Month (3) and Year (4): x = lable1, y = sedentary; the same
    // with y = 240 on the line.
    const QList<sedentarypage::ChartDataWeek> &chartData(int period) const { return m_chartData.at(otherIndex(period)); }
    const QList<sedentarypage::ChartDataWeek> &lineData(int period) const { return m_lineData.at(otherIndex(period)); }
    const QList<sedentarypage::ChartDataWeek> &weekChartData() const { return m_chartData[0]; }
    const QList<sedentarypage::ChartDataWeek> &weekLineData() const { return m_lineData[0]; }
    const QList<sedentarypage::ChartDataWeek> &monthChartData() const { return m_chartData[1]; }
    const QList<sedentarypage::ChartDataWeek> &monthLineData() const { return m_lineData[1]; }
    const QList<sedentarypage::ChartDataWeek> &yearChartData() const { return m_chartData[2]; }
    const QList<sedentarypage::ChartDataWeek> &yearLineData() const { return m_lineData[2]; }
    // Whether a period's two lists are both empty.
    bool isChartEmpty(int period) const;

    // One statistics pass: for each period an answer with code 1 sets its
    // four texts and, when Longest is there, its hours; another code leaves
    // the period as it was. The pass stops (later periods wait for the next
    // tick) at a failed request, an answer without its envelope, a code 1
    // without its record, or a Longest whose hours are not a whole number
    // (the period's texts are taken, its hours kept).
    void getStaticData() override;
    QCoro::Task<> loadStaticData();
    // One chart pass: fills each period's lists anew from its answer with
    // code 1; another code leaves the period as it was (a refusal is not
    // "no sedentary time"). The pass stops at a failed request, an answer
    // without its envelope, a code 1 without its list, an item without
    // minutes, or a Day item without its labels (the points appended before
    // stay; the periods not reached keep theirs).
    void getChartData() override;
    QCoro::Task<> loadChartData();

    // Minutes as "HH hrs, MM min" (each number at least two digits).
    static QString intToTimeLeft(qint64 minutes);
    // The whole number written before the first ":" of a Longest text
    // ("3:25" gives 3, "7" gives 7); nothing when it is not a whole number.
    static std::optional<qint64> longestHoursOf(const QString &longest);

private:
    static int index(int period) { return qBound(1, period, periodCount) - 1; }
    static int otherIndex(int period) { return qBound(2, period, periodCount) - 2; }
    void clearChart(int period);
    // Appends a period's points from the items of an answer; false when an
    // item lacks what its point needs (the points before it stay).
    bool appendPoints(int period, const std::vector<reportSedenatry::ReportData> &items);

    std::shared_ptr<HeartRateRepository> m_heartRateRepository;
    std::array<PeriodTexts, periodCount> m_texts;
    std::array<qint64, periodCount> m_longestHours{};
    QList<sedentarypage::ChartDataWeek1> m_dayChartData;
    QList<sedentarypage::ChartDataWeek1> m_dayLineData;
    std::array<QList<sedentarypage::ChartDataWeek>, periodCount - 1> m_chartData;
    std::array<QList<sedentarypage::ChartDataWeek>, periodCount - 1> m_lineData;
    PeriodLoads m_staticLoads;
    PeriodLoads m_chartLoads;
    bool m_statisticsPassEnded = false;
};
