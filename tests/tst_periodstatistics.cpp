// The period statistics and period chart series of the heart-rate and SpO2
// pages: the texts stored from the statistics answers, the previous-period
// date ranges under a controlled clock (weekdays, month and year boundaries,
// daylight-saving changes under Europe/London), the cycles of the
// current-period loader (codes other than 1, failures, overlapping cycles),
// the chart loader (placeholders, codes other than 1, reading values,
// overlapping loads, a reload that fails keeping the points), the refresh
// tick and what happens after the page is gone. Over real HTTP against the
// in-process fake back end.

#include "AwaitTask.h"
#include "LoadFailures.h"
#include "tst_periodstatistics_support.h"

#include "global/AliveGuard.h"
#include "global/Clock.h"
#include "pages/readingdesktop/heartrate/HeartRatePageState.h"
#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"
#include "pages/readingdesktop/spo2/SPO2PageState.h"

#include <QTimer>
#include <QtTest>

#include <ctime>

using namespace PeriodTest;

// Registers the page enum with Qt's meta-type system so that data rows can carry it in a column
// and QFETCH can read it back as a typed value.
Q_DECLARE_METATYPE(PeriodTest::Page)

namespace {

// Whether the tests run under Europe/London, whose daylight-saving changes
// some rows expect.
bool g_london = true;

// Builds a wall-clock time in the process's local zone. Rows that depend on daylight saving only
// mean what they say once main has set the zone, before Qt first reads local time.
QDateTime local(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

// Any page other than HeartRate gets the SpO2 state. The tests call waitIdle and find requests
// already recorded right after this returns, so creating a state sets its first loads going. The
// caller owns the state, and destroying it is one of the page-gone cases.
std::unique_ptr<PeriodStatisticsState> makeState(Page page)
{
    if (page == Page::HeartRate)
        return std::make_unique<HeartRatePageState>();
    return std::make_unique<SPO2PageState>();
}

// The texts of the four current periods, flattened: lowest, highest,
// average, duration, remark of Today, then Week, Month, Year.
QStringList currentTexts(const PeriodStatisticsState &state)
{
    // The result holds five texts per period for periods 1 to 4, so period p starts at index (p -
    // 1) * 5. statisticsCycle slices it that way with mid(period * 5, 5).
    QStringList texts;
    for (int period = 1; period <= 4; ++period) {
        const auto &p = state.current(period);
        texts << p.lowest << p.highest << p.average << p.duration << p.remark;
    }
    return texts;
}

// Only three texts per period (12 in all). previousPeriodTexts checks separately that the previous
// periods keep no duration or remark.
QStringList previousTexts(const PeriodStatisticsState &state)
{
    QStringList texts;
    for (int period = 1; period <= 4; ++period) {
        const auto &p = state.previous(period);
        texts << p.lowest << p.highest << p.average;
    }
    return texts;
}

// The values of a cycle's answers: cycle 1 gives lowest 51, highest 91,
// average 71 for every period; cycle 2 gives 150 + period, 190 + period and
// 170 + period, so that each period's texts tell where they came from.
FakeJson cycleAnswer(Page page, int cycle, int period)
{
    // Cycle 1 adds 1 to each base, giving 51, 91 and 71 with tag "1". Cycle 2 for Month (period 3)
    // adds 103, giving 153, 193 and 173 with tag "2p3". That gives duration "c2p3" and remark
    // "r2p3".
    const int offset = cycle == 1 ? 1 : 100 + period;
    const std::string tag = cycle == 1 ? std::string("1") : "2p" + std::to_string(period);
    return statistics(page, 1, 50 + offset, 90 + offset, 70 + offset, "c" + tag, "r" + tag);
}

// What a period shows after a cycle's answer with code 1.
QStringList cycleTexts(Page page, int cycle, int period)
{
    // Mirrors cycleAnswer's numbers and tags, so a row can state what a period should show without
    // repeating the arithmetic.
    const int offset = cycle == 1 ? 1 : 100 + period;
    const QString tag = cycle == 1 ? QStringLiteral("1") : QStringLiteral("2p%1").arg(period);
    // The expected remark survives only on the SpO2 page and never for period 3. Every heart-rate
    // remark is expected blank, whatever the answer sent.
    const bool keepsRemark = page == Page::Spo2 && period != 3;
    return {QString::number(50 + offset), QString::number(90 + offset), QString::number(70 + offset),
            QStringLiteral("c") + tag, keepsRemark ? QStringLiteral("r") + tag : QString()};
}

// A chart point as plain values, whichever page's type it has.
struct Pt
{
    // The fields take the point's x, z and y members as they are, so points of either page type
    // compare field by field.
    QString x;
    QString z;
    double y = 0;
    // QCOMPARE on lists of Pt relies on this member-wise equality, and y is compared as an exact
    // double.
    bool operator==(const Pt &) const = default;
};

// One period's four chart lists in plain form. The defaulted equality lets a whole period be
// compared before and after a reload in a single QCOMPARE.
struct ChartSummary
{
    QList<Pt> readings;
    QList<Pt> upper;
    QList<Pt> lower;
    QList<Pt> middle;
    bool operator==(const ChartSummary &) const = default;
};

// QTest picks up this overload by argument-dependent lookup to print a Pt when a comparison fails,
// and it frees the returned string itself. The first arg fills %1 and %2 from x and z, and the
// second fills %3 from y.
char *toString(const Pt &point)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(point.x, point.z).arg(point.y));
}

// Works for any point type with x, z and y members, which turns the two pages' distinct point
// types into one list type for comparison.
template <typename Point>
QList<Pt> plain(const QList<Point> &points)
{
    QList<Pt> out;
    for (const Point &point : points)
        out.append(Pt{point.x, point.z, point.y});
    return out;
}

// Lists can be any type with readings, upper, lower and middle members; each one is flattened with
// plain.
template <typename Lists>
ChartSummary summary(const Lists &lists)
{
    return {plain(lists.readings), plain(lists.upper), plain(lists.lower), plain(lists.middle)};
}

// The static casts are right only when page names the same type that makeState built for the
// state, so callers pass the page they made the state with.
ChartSummary chartLists(const PeriodStatisticsState &state, Page page, int period)
{
    if (page == Page::HeartRate)
        return summary(static_cast<const HeartRatePageState &>(state).chartLists(period));
    return summary(static_cast<const SPO2PageState &>(state).chartLists(period));
}

} // namespace

// QTest runs each private slot in declaration order and calls init before and cleanup after every
// test function and every data row. Each row therefore starts with a fresh back end and the real
// clock.
class PeriodStatisticsTest : public QObject
{
    Q_OBJECT

private:
    // Owns the in-process fake back end. It is rebuilt in init, so overrides, held answers and
    // recorded requests never carry from one row to the next.
    std::unique_ptr<Session> m_session;
    // Valid only between init and cleanup, while m_session holds a session.
    FakeBackend &backend() { return m_session->backend(); }

private slots:
    void init() { m_session = std::make_unique<Session>(); }

    void cleanup()
    {
        // The session goes first, then the clock source is cleared, so a fixed or counting clock
        // set by one test never reaches the next.
        m_session.reset();
        Clock::setSource({});
    }

    // --- texts -------------------------------------------------------------

    void valueText_data()
    {
        // An invalid QVariant stands for an absent value. The same column carries a number or a
        // text, selected by isText.
        QTest::addColumn<bool>("isText");
        QTest::addColumn<QVariant>("value"); // invalid: absent
        QTest::addColumn<QString>("expected");
        // The rows pin down the expected texts: whole numbers are printed in full with no digit
        // grouping, text passes unchanged, an empty text stays empty, and absent values of either
        // kind become "null".
        QTest::newRow("whole number") << false << QVariant(qint64(72)) << "72";
        QTest::newRow("zero") << false << QVariant(qint64(0)) << "0";
        QTest::newRow("negative") << false << QVariant(qint64(-5)) << "-5";
        QTest::newRow("large, no grouping") << false << QVariant(qint64(1234567)) << "1234567";
        QTest::newRow("absent number") << false << QVariant() << "null";
        QTest::newRow("text unchanged") << true << QVariant(QStringLiteral("08 Dec - 14 Dec 2026"))
                                        << "08 Dec - 14 Dec 2026";
        QTest::newRow("empty text") << true << QVariant(QString()) << "";
        QTest::newRow("absent text") << true << QVariant() << "null";
    }

    void valueText()
    {
        QFETCH(bool, isText);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        if (isText) {
            // An invalid variant becomes std::nullopt, and the optional's type picks which
            // valueText overload is under test.
            const std::optional<QString> text = value.isValid() ? std::optional(value.toString()) : std::nullopt;
            QCOMPARE(PeriodStatistics::valueText(text), expected);
        } else {
            const std::optional<qint64> number = value.isValid() ? std::optional(value.toLongLong()) : std::nullopt;
            QCOMPARE(PeriodStatistics::valueText(number), expected);
        }
    }

    void tileText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        // The value and unit are expected to join with no space. Only the exact text "0" and the
        // no-data text "null" give a lone dash, while an empty text stays blank. "00" and "100"
        // show normally, so the check is on the text, not the number.
        QTest::newRow("72 bpm") << "72" << "bpm" << "72bpm";
        QTest::newRow("97 %") << "97" << "%" << "97%";
        QTest::newRow("0 shows a dash alone") << "0" << "bpm" << "-";
        QTest::newRow("0 % shows a dash alone") << "0" << "%" << "-";
        QTest::newRow("nothing loaded: blank") << "" << "bpm" << "";
        QTest::newRow("nothing loaded, % : blank") << "" << "%" << "";
        QTest::newRow("absent value: no data, a dash") << "null" << "bpm" << "-";
        QTest::newRow("100 is not 0") << "100" << "%" << "100%";
        QTest::newRow("00 is not 0") << "00" << "bpm" << "00bpm";
    }

    void tileText()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        QCOMPARE(PeriodStatistics::tileText(text, unit), expected);
    }

    void wholeNumber_data()
    {
        // An invalid expected value means wholeNumber finds no number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected"); // invalid: none
        // Only whole decimal numbers are expected to parse. A fraction, letters, an empty text,
        // "null", or digits beyond the qint64 range all give no value.
        QTest::newRow("72") << "72" << QVariant(qint64(72));
        QTest::newRow("0") << "0" << QVariant(qint64(0));
        QTest::newRow("negative") << "-3" << QVariant(qint64(-3));
        QTest::newRow("empty") << "" << QVariant();
        QTest::newRow("null") << "null" << QVariant();
        QTest::newRow("fraction") << "72.5" << QVariant();
        QTest::newRow("letters") << "abc" << QVariant();
        QTest::newRow("too long") << "99999999999999999999" << QVariant();
    }

    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        const std::optional<qint64> value = PeriodStatistics::wholeNumber(text);
        QCOMPARE(value.has_value(), expected.isValid());
        if (value)
            QCOMPARE(*value, expected.toLongLong());
        // Checked on every row: "no data" means exactly the empty text or "null". So "abc" gives
        // no number, yet it is not no data.
        QCOMPARE(PeriodStatistics::isNoData(text), text.isEmpty() || text == QLatin1String("null"));
    }

    // --- previous-period dates ----------------------------------------------

    void previousPeriodDates_data()
    {
        // Both expected dates are texts in yyyy-MM-dd HH:mm:ss.zzz. Day keeps the request's time
        // of day, with from and to equal. Week runs Sunday to Saturday at the request's time.
        // Month and Year cover whole calendar periods at midnight.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("fromDate");
        QTest::addColumn<QString>("toDate");

        // Every day of the week of Monday 11 March 2024: the week before runs
        // from Sunday 3 to Saturday 9 March, at the time of the request.
        const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        // Monday 11 to Sunday 17 March all expect 3 to 9 March. Sunday therefore groups with the
        // Monday before it, and the range starts eight days before that Monday. Milliseconds are
        // kept, as in 09:41:07.352.
        for (int i = 0; i < 7; ++i)
            QTest::addRow("week, %s %d March 2024", days[i], 11 + i)
                << local(2024, 3, 11 + i, 9, 41, 7, 352) << 2 << "2024-03-03 09:41:07.352" << "2024-03-09 09:41:07.352";
        // One millisecond after midnight on the Sunday still falls in the same week, and the .001
        // is carried into both dates.
        QTest::newRow("week, Sunday just after midnight")
            << local(2024, 3, 17, 0, 0, 0, 1) << 2 << "2024-03-03 00:00:00.001" << "2024-03-09 00:00:00.001";
        // Monday 1 January 2024 looks back into the previous year: 24 to 30 December 2023, at
        // 08:00.
        QTest::newRow("week, Monday across the turn of the year")
            << local(2024, 1, 1, 8, 0) << 2 << "2023-12-24 08:00:00.000" << "2023-12-30 08:00:00.000";

        QTest::newRow("day") << local(2024, 3, 12, 9, 41, 7, 352) << 1 << "2024-03-11 09:41:07.352"
                             << "2024-03-11 09:41:07.352";
        // Day steps back over the leap day, landing on 29 February rather than 28.
        QTest::newRow("day, 1 March of a leap year")
            << local(2024, 3, 1, 0, 30) << 1 << "2024-02-29 00:30:00.000" << "2024-02-29 00:30:00.000";
        QTest::newRow("day, New Year's Day")
            << local(2025, 1, 1, 23, 59, 59, 999) << 1 << "2024-12-31 23:59:59.999" << "2024-12-31 23:59:59.999";

        // Month and Year ignore the time of day: both dates are at midnight, from the first to the
        // last day of the previous calendar month or year.
        QTest::newRow("month in January") << local(2024, 1, 15, 10, 0) << 3 << "2023-12-01 00:00:00.000"
                                          << "2023-12-31 00:00:00.000";
        QTest::newRow("month in March of a leap year")
            << local(2024, 3, 12, 9, 41) << 3 << "2024-02-01 00:00:00.000" << "2024-02-29 00:00:00.000";
        QTest::newRow("month in March of another year")
            << local(2023, 3, 31, 23, 0) << 3 << "2023-02-01 00:00:00.000" << "2023-02-28 00:00:00.000";
        QTest::newRow("month, first instant of the year")
            << local(2024, 1, 1, 0, 0) << 3 << "2023-12-01 00:00:00.000" << "2023-12-31 00:00:00.000";
        // The last instant of 31 May gives 1 to 30 April, so the range ends on the previous
        // month's real last day.
        QTest::newRow("month after a 30-day month")
            << local(2024, 5, 31, 23, 59, 59, 999) << 3 << "2024-04-01 00:00:00.000" << "2024-04-30 00:00:00.000";

        QTest::newRow("year") << local(2024, 6, 15, 12, 0) << 4 << "2023-01-01 00:00:00.000"
                              << "2023-12-31 00:00:00.000";
        QTest::newRow("year, first instant")
            << local(2024, 1, 1, 0, 0) << 4 << "2023-01-01 00:00:00.000" << "2023-12-31 00:00:00.000";
        QTest::newRow("year, last instant")
            << local(2025, 12, 31, 23, 59, 59, 999) << 4 << "2024-01-01 00:00:00.000" << "2024-12-31 00:00:00.000";

        // Europe/London: summer time from 01:00 UTC on 31 March 2024 and
        // winter time again from 01:00 UTC on 27 October 2024. Day and week
        // are 24-hour steps, so their time of day moves by the hour.
        if (!g_london)
            return;
        // 12:00 summer time is 11:00 UTC. 24 hours earlier is 11:00 UTC on 30 March, which London
        // shows as 11:00 winter time.
        QTest::newRow("day after summer time began")
            << local(2024, 3, 31, 12, 0) << 1 << "2024-03-30 11:00:00.000" << "2024-03-30 11:00:00.000";
        // 12:00 winter time on 27 October is 12:00 UTC. 24 hours back is 12:00 UTC on 26 October,
        // which is 13:00 summer time.
        QTest::newRow("day after winter time began")
            << local(2024, 10, 27, 12, 0) << 1 << "2024-10-26 13:00:00.000" << "2024-10-26 13:00:00.000";
        // 10:00 summer time on Monday 1 April is 09:00 UTC. Stepping back whole days from that
        // instant gives 24 to 30 March at 09:00 winter time.
        QTest::newRow("week across the start of summer time")
            << local(2024, 4, 1, 10, 0) << 2 << "2024-03-24 09:00:00.000" << "2024-03-30 09:00:00.000";
        // 10:00 winter time on Wednesday 30 October, stepped back into summer time, becomes 11:00
        // on 20 to 26 October.
        QTest::newRow("week across the end of summer time")
            << local(2024, 10, 30, 10, 0) << 2 << "2024-10-20 11:00:00.000" << "2024-10-26 11:00:00.000";
        // 00:30 summer time on 1 April is 23:30 UTC on 31 March. The expected range is all of
        // March, so Month is taken from the local date, and its midnight dates do not move with
        // the change.
        QTest::newRow("month across the start of summer time")
            << local(2024, 4, 1, 0, 30) << 3 << "2024-03-01 00:00:00.000" << "2024-03-31 00:00:00.000";
    }

    void previousPeriodDates()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, period);
        QFETCH(QString, fromDate);
        QFETCH(QString, toDate);
        // DateRange is compared as a pair of texts, so the format down to the milliseconds must
        // match.
        QCOMPARE(PeriodStatistics::previousPeriod(period, now), (PeriodStatistics::DateRange{fromDate, toDate}));
    }

    // The previous-period loader sends those ranges, in order, under the
    // page's controlled clock.
    void previousPeriodRequests_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QDateTime>("now");
        // Eight texts: the from and to dates of Day, Week, Month and Year, in that order.
        QTest::addColumn<QStringList>("dates"); // from and to of the four requests

        QTest::newRow("heart rate, Wednesday 13 March 2024")
            << Page::HeartRate << local(2024, 3, 13, 9, 41, 7, 352)
            << QStringList{"2024-03-12 09:41:07.352", "2024-03-12 09:41:07.352", "2024-03-03 09:41:07.352",
                           "2024-03-09 09:41:07.352", "2024-02-01 00:00:00.000", "2024-02-29 00:00:00.000",
                           "2023-01-01 00:00:00.000", "2023-12-31 00:00:00.000"};
        QTest::newRow("SpO2, Wednesday 13 March 2024")
            << Page::Spo2 << local(2024, 3, 13, 9, 41, 7, 352)
            << QStringList{"2024-03-12 09:41:07.352", "2024-03-12 09:41:07.352", "2024-03-03 09:41:07.352",
                           "2024-03-09 09:41:07.352", "2024-02-01 00:00:00.000", "2024-02-29 00:00:00.000",
                           "2023-01-01 00:00:00.000", "2023-12-31 00:00:00.000"};
        // At the first instant of 2024 every previous period lies in 2023. Day is 31 December,
        // Week is 24 to 30 December, and Month is December.
        QTest::newRow("heart rate, first instant of 2024")
            << Page::HeartRate << local(2024, 1, 1, 0, 0)
            << QStringList{"2023-12-31 00:00:00.000", "2023-12-31 00:00:00.000", "2023-12-24 00:00:00.000",
                           "2023-12-30 00:00:00.000", "2023-12-01 00:00:00.000", "2023-12-31 00:00:00.000",
                           "2023-01-01 00:00:00.000", "2023-12-31 00:00:00.000"};
        // Sunday 31 March at 12:00 summer time expects Week 17 to 23 March at 11:00 winter time.
        // This matches the Sunday grouping and the 24-hour steps in previousPeriodDates.
        if (g_london)
            QTest::newRow("SpO2, the day summer time began")
                << Page::Spo2 << local(2024, 3, 31, 12, 0)
                << QStringList{"2024-03-30 11:00:00.000", "2024-03-30 11:00:00.000", "2024-03-17 11:00:00.000",
                               "2024-03-23 11:00:00.000", "2024-02-01 00:00:00.000", "2024-02-29 00:00:00.000",
                               "2023-01-01 00:00:00.000", "2023-12-31 00:00:00.000"};
    }

    void previousPeriodRequests()
    {
        QFETCH(Page, page);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, dates);

        // Every clock read during construction returns the same instant, so the four requests'
        // dates are fully determined.
        Clock::setSource([now] { return now; });
        const auto state = makeState(page);
        QVERIFY(waitIdle(*state));
        const auto requests = backend().requestsTo(statisticsAiPath(page));
        // Exactly four requests go to the AI statistics path, with report types 1 to 4 in that
        // order.
        QCOMPARE(reportTypes(requests), (QStringList{"1", "2", "3", "4"}));
        QStringList sent;
        for (const RecordedRequest &request : requests)
            sent << param(request, "fromDate") << param(request, "toDate");
        QCOMPARE(sent, dates);
        // The keys in their order, the blanks percent-encoded.
        const QString encoded = QString(dates[0]).replace(u' ', QStringLiteral("%20"));
        QVERIFY(QString::fromStdString(requests.front().target)
                    .contains(QStringLiteral("&fromDate=") + encoded + QStringLiteral("&toDate=")));
    }

    // The previous day's two dates come from two readings of the clock.
    void previousDayReadsTheClockTwice()
    {
        // Counts clock reads. Each read returns base plus the number of earlier reads in
        // milliseconds, so consecutive reads differ by exactly 1 ms.
        qint64 reads = 0;
        const QDateTime base = local(2024, 3, 13, 9, 41, 7, 352);
        Clock::setSource([&reads, base] { return base.addMSecs(reads++); });
        const auto state = makeState(Page::HeartRate);
        QVERIFY(waitIdle(*state));
        const auto requests = backend().requestsTo(kHrStatisticsAi);
        QVERIFY(!requests.empty());
        const QDateTime from = QDateTime::fromString(param(requests.front(), "fromDate"), "yyyy-MM-dd HH:mm:ss.zzz");
        const QDateTime to = QDateTime::fromString(param(requests.front(), "toDate"), "yyyy-MM-dd HH:mm:ss.zzz");
        // A gap of exactly 1 ms shows that toDate comes from the clock read right after the one
        // behind fromDate.
        QCOMPARE(from.msecsTo(to), 1);
        // Other reads may come before the Day request, so only a lower bound of one day before
        // base is checked for fromDate.
        QVERIFY(base.addDays(-1).msecsTo(from) >= 0);
    }

    // The previous-period texts: code 1 fills a period, anything else leaves it.
    void previousPeriodTexts()
    {
        // Answers are served in turn to Day, Week, Month and Year. Day gets code 1 with figures,
        // and Week gets a bare envelope with code 0, which leaves its texts blank. Month gets code
        // 1 with zeros, stored as "0". Year gets code 1 with lowest and average absent, stored as
        // "null".
        answerInTurn(backend(), kSpo2StatisticsAi,
                     {answer(statistics(Page::Spo2, 1, 94, 99, 97, "d", "low")), answer(envelopeOnly(0)),
                      answer(statistics(Page::Spo2, 1, 0, 0, 0)),
                      answer(statistics(Page::Spo2, 1, nullptr, 98, nullptr))});
        const auto state = makeState(Page::Spo2);
        QVERIFY(waitIdle(*state));
        QCOMPARE(previousTexts(*state),
                 (QStringList{"94", "99", "97", "", "", "", "0", "0", "0", "null", "98", "null"}));
        // Duration and remark of the previous periods are not kept.
        QCOMPARE(state->previous(1).duration, QString());
        QCOMPARE(state->previous(1).remark, QString());
    }

    // --- current-period cycles ---------------------------------------------

    void statisticsCycle_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QList<FakeOverride>>("answers"); // of the second cycle
        QTest::addColumn<QStringList>("expected");         // texts after it
        QTest::addColumn<QStringList>("requested");        // its reportTypes
        // Counts the periods whose load the second cycle did not make, measured by loadFailure
        // being non-empty after it.
        QTest::addColumn<int>("failed");                   // periods whose load it did not make

        for (Page page : {Page::HeartRate, Page::Spo2}) {
            const char *name = page == Page::HeartRate ? "heart rate" : "SpO2";
            // The cycle-2 answer for one period, whose texts (for example 153 and "c2p3" for
            // Month) could only come from that answer.
            const auto second = [page](int period) { return answer(cycleAnswer(page, 2, period)); };
            // Each argument picks which cycle's texts a period should show after the second cycle:
            // 1 means it kept the first cycle's, 2 means it took the new answer.
            const auto texts = [page](int c1, int c2, int c3, int c4) {
                return cycleTexts(page, c1, 1) + cycleTexts(page, c2, 2) + cycleTexts(page, c3, 3)
                    + cycleTexts(page, c4, 4);
            };
            const QStringList all{"1", "2", "3", "4"};

            QTest::addRow("%s: four answers with code 1", name)
                << page << QList<FakeOverride>{second(1), second(2), second(3), second(4)} << texts(2, 2, 2, 2)
                << all << 0;
            // Code 2 for Week leaves Week on cycle 1 and counts as one failure. The cycle still
            // goes on to Month and Year.
            QTest::addRow("%s: second answer with code 2", name)
                << page << QList<FakeOverride>{second(1), answer(statistics(page, 2, 1, 2, 3)), second(3), second(4)}
                << texts(2, 1, 2, 2) << all << 1;
            // An HTTP 500 on Week stops the cycle: only types 1 and 2 are sent. Week, Month and
            // Year keep cycle 1 and all three count as failed.
            QTest::addRow("%s: the week request fails", name)
                << page << QList<FakeOverride>{second(1), answer(envelopeOnly(0), 500)} << texts(2, 1, 1, 1)
                << QStringList{"1", "2"} << 3;
            // Code 1 with no statistics object leaves Month unchanged without counting a failure.
            // That period then adds nothing to the expected change signals.
            QTest::addRow("%s: code 1 without the statistics object", name)
                << page << QList<FakeOverride>{second(1), second(2), answer(envelopeOnly(1)), second(4)}
                << texts(2, 2, 1, 2) << all << 0;
            // A body with the page's statistics key but no envelope fails Today alone; the cycle
            // continues with the remaining periods.
            QTest::addRow("%s: an answer without its envelope", name)
                << page
                << QList<FakeOverride>{answer(FakeJson{{page == Page::HeartRate ? "heatrate_StatisticsDatewise"
                                                                                 : "spo2_StatisticsDatewise",
                                                        FakeJson::object()}}),
                                       second(2), second(3), second(4)}
                << texts(1, 2, 2, 2) << all << 1;
            QTest::addRow("%s: a 401 envelope", name)
                << page << QList<FakeOverride>{answer(meta(0), 401), second(2), second(3), second(4)}
                << texts(1, 2, 2, 2) << all << 1;
            // A figure sent as a JSON string breaks decoding of Week's answer and stops the cycle,
            // leaving three periods failed.
            QTest::addRow("%s: a figure sent as text fails the decoding and ends the cycle", name)
                << page
                << QList<FakeOverride>{second(1), answer(statistics(page, 1, "60", 90, 70))}
                << texts(2, 1, 1, 1) << QStringList{"1", "2"} << 3;
            // A non-JSON body on the very first request stops the cycle before any other request,
            // so all four periods count as failed.
            QTest::addRow("%s: an answer that is not JSON ends the cycle", name)
                << page << QList<FakeOverride>{FakeOverride{200, "<html>", "text/html", 0}} << texts(1, 1, 1, 1)
                << QStringList{"1"} << 4;

            // Absent values and zeros.
            QStringList absent = texts(2, 2, 2, 2);
            // Only Today's five texts are replaced. Each becomes "null", except the heart-rate
            // remark, which stays empty like every heart-rate remark.
            for (int i = 0; i < 5; ++i)
                absent[i] = (i == 4 && page == Page::HeartRate) ? QString() : QStringLiteral("null");
            QTest::addRow("%s: absent values are stored as null", name)
                << page
                << QList<FakeOverride>{answer(statistics(page, 1, nullptr, nullptr, nullptr, nullptr, nullptr)),
                                       second(2), second(3), second(4)}
                << absent << all << 0;
            // Zeros become "0", the duration text is kept as sent, and an empty remark stays
            // empty.
            QStringList zero = texts(2, 2, 2, 2);
            zero[0] = zero[1] = zero[2] = QStringLiteral("0");
            zero[3] = QStringLiteral("14 Dec 2026");
            zero[4] = QString();
            QTest::addRow("%s: zeros are stored as 0", name)
                << page
                << QList<FakeOverride>{answer(statistics(page, 1, 0, 0, 0, "14 Dec 2026", "")), second(2), second(3),
                                       second(4)}
                << zero << all << 0;
        }
    }

    void statisticsCycle()
    {
        QFETCH(Page, page);
        QFETCH(QList<FakeOverride>, answers);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, requested);
        QFETCH(int, failed);

        // The first cycle (started with the page) fills every period.
        backend().setOverride("GET", statisticsPath(page), answer(cycleAnswer(page, 1, 1)));
        const auto state = makeState(page);
        QVERIFY(waitIdle(*state));
        QCOMPARE(currentTexts(*state),
                 cycleTexts(page, 1, 1) + cycleTexts(page, 1, 2) + cycleTexts(page, 1, 3) + cycleTexts(page, 1, 4));

        // The first cycle's requests are counted here so that only the second cycle's report types
        // are compared later.
        const size_t before = backend().requestsTo(statisticsPath(page)).size();
        answerInTurn(backend(), statisticsPath(page), answers);
        // The spy starts after the first cycle has finished, so it records only the second cycle's
        // signals.
        QSignalSpy changed(state.get(), &PeriodStatisticsState::changed);
        state->getStaticData();
        QVERIFY(waitIdle(*state));
        QCOMPARE(currentTexts(*state), expected);

        auto requests = backend().requestsTo(statisticsPath(page));
        // Drops the first cycle's requests from the front, since they were recorded before the
        // second cycle started.
        requests.erase(requests.begin(), requests.begin() + qsizetype(before));
        QCOMPARE(reportTypes(requests), requested);
        // One state change per period that an answer filled, and one per
        // period whose load the cycle did not make (refused, failed, or not
        // reached after a failure), which keeps its failure for the page.
        int filled = 0;
        // A period counts as filled when its texts differ from cycle 1's. That holds for every row
        // whose answer carried cycle-2 values, zeros or absent values.
        for (int period = 0; period < 4; ++period)
            filled += expected.mid(period * 5, 5) != (cycleTexts(page, 1, period + 1)) ? 1 : 0;
        int failures = 0;
        for (int period = 1; period <= 4; ++period)
            failures += state->loadFailure(period, PeriodPageState::Load::Statistics).isEmpty() ? 0 : 1;
        QCOMPARE(failures, failed);
        // Each filled period and each failed period emits one change, so a row like "code 1
        // without the statistics object" expects three.
        QCOMPARE(changed.count(), filled + failed);
    }

    // A newer cycle's request makes the older cycle's late answer for the
    // same period useless: it is dropped, and the older cycle goes on with
    // its next periods, whose answers it then uses.
    void overlappingCycles_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("heart rate") << Page::HeartRate;
        QTest::newRow("SpO2") << Page::Spo2;
    }

    void overlappingCycles()
    {
        QFETCH(Page, page);
        const std::string &path = statisticsPath(page);
        FakeOverride slow = answer(statistics(page, 1, 11, 12, 13, "old", "old"));
        // Holds the first cycle's answers for 1.5 s, long enough for the newer cycle to ask for
        // every period first.
        slow.delayMs = 1500;
        backend().setOverride("GET", path, slow);
        const auto state = makeState(page);
        // Waits until the first cycle's Today request is out, so the newer cycle overlaps it
        // rather than coming before it.
        QVERIFY(waitFor([&] { return backend().requestsTo(path).size() == 1; }));

        // Requests sent from here on, including the older cycle's later Week, Month and Year
        // requests, get "new" answers at once. That is why every period ends on 61.
        backend().setOverride("GET", path, answer(statistics(page, 1, 61, 99, 80, "new", "new")));
        state->getStaticData();
        QVERIFY(waitIdle(*state));
        for (int period = 1; period <= 4; ++period) {
            QCOMPARE(state->current(period).lowest, QStringLiteral("61"));
            QCOMPARE(state->current(period).duration, QStringLiteral("new"));
        }
        // The older cycle asked for Week, Month and Year after its late answer.
        // Both cycles' requests after the first may interleave on a busy
        // machine, so only which periods were asked, and how often, counts.
        QStringList asked = reportTypes(backend().requestsTo(path));
        // The first recorded request is the older cycle's Today. After that, the order of the two
        // cycles' requests is not fixed.
        QCOMPARE(asked.value(0), QStringLiteral("1"));
        asked.sort();
        // After sorting, each period must have been asked exactly twice: once per cycle, with none
        // skipped or repeated.
        QCOMPARE(asked, (QStringList{"1", "1", "2", "2", "3", "3", "4", "4"}));
    }

    // A slow server and a tick shorter than a whole cycle: every cycle runs to
    // its end, so every period fills (statistics and charts), and each ends
    // up showing the answer to its latest request.
    void slowServerFillsEveryPeriod_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("heart rate") << Page::HeartRate;
        QTest::newRow("SpO2") << Page::Spo2;
    }

    void slowServerFillsEveryPeriod()
    {
        QFETCH(Page, page);
        // Each answer waits 150 ms. A cycle's four answers then take longer than the 400 ms tick
        // set below, so ticks come while a cycle is still running.
        const auto slow = [](const FakeJson &body) {
            FakeOverride delayed = answer(body);
            delayed.delayMs = 150;
            return delayed;
        };
        backend().setOverride("GET", statisticsPath(page), slow(statistics(page, 1, 61, 99, 80, "first", "")));
        backend().setOverride("GET", listPath(page), slow(readings(page, 1, {{97, "first", "first"}})));
        const auto state = makeState(page);
        state->setRefreshInterval(400);

        // True only when every period shows the expected duration and exactly one chart reading
        // with the expected category.
        const auto allShow = [&](const QString &duration, const QString &category) {
            for (int period = 1; period <= 4; ++period) {
                if (state->current(period).duration != duration)
                    return false;
                const QList<Pt> points = chartLists(*state, page, period).readings;
                if (points.size() != 1 || points.first().x != category)
                    return false;
            }
            return true;
        };
        QVERIFY(waitFor([&] { return allShow("first", "first"); }));
        const QStringList asked = reportTypes(backend().requestsTo(statisticsPath(page)));
        // Month and Year were asked even though ticks kept coming, so a new tick does not cut a
        // running cycle short.
        QVERIFY(asked.contains("3") && asked.contains("4"));

        // New answers while cycles keep overlapping: every period follows.
        backend().setOverride("GET", statisticsPath(page), slow(statistics(page, 1, 62, 98, 81, "second", "")));
        backend().setOverride("GET", listPath(page), slow(readings(page, 1, {{96, "second", "second"}})));
        QVERIFY(waitFor([&] { return allShow("second", "second"); }));
        // After the timer stops and the loads settle, no late answer from an earlier cycle may
        // bring back the "first" texts.
        state->timer()->stop();
        QVERIFY(waitIdle(*state));
        QVERIFY(allShow("second", "second"));
        QCOMPARE(state->current(4).lowest, QStringLiteral("62"));
    }

    // --- chart series ------------------------------------------------------

    void placeholderLabels_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("count");
        // The labels at positions 0, 4 and the last one.
        QTest::addColumn<QStringList>("some"); // first, fifth, last
        // Today gives 24 hour labels "0" to "23". Week gives seven day names from "Sun" to "Sat",
        // with the fifth written "Thr". Year gives the twelve month names.
        QTest::newRow("today: the hours") << 1 << local(2024, 3, 12, 9, 0) << 24 << QStringList{"0", "4", "23"};
        QTest::newRow("week: the days, Thr") << 2 << local(2024, 3, 12, 9, 0) << 7 << QStringList{"Sun", "Thr", "Sat"};
        // Month always gives 31 labels of day number and month name, even for February, so "31Feb"
        // is expected.
        QTest::newRow("month: 31 days of February") << 3 << local(2024, 2, 10, 12, 0) << 31
                                                     << QStringList{"1Feb", "5Feb", "31Feb"};
        QTest::newRow("month: December") << 3 << local(2024, 12, 31, 23, 0) << 31
                                         << QStringList{"1Dec", "5Dec", "31Dec"};
        // 00:30 summer time on 1 April is still 31 March in UTC: the month
        // is the local one.
        QTest::newRow("month: local month after UTC's") << 3 << local(2024, 4, 1, 0, 30) << 31
                                                        << QStringList{"1Apr", "5Apr", "31Apr"};
        QTest::newRow("year: the months") << 4 << local(2024, 3, 12, 9, 0) << 12 << QStringList{"Jan", "May", "Dec"};
    }

    void placeholderLabels()
    {
        QFETCH(int, period);
        QFETCH(QDateTime, now);
        QFETCH(int, count);
        QFETCH(QStringList, some);
        const QStringList labels = PeriodChartSeries::placeholderLabels(period, now);
        QCOMPARE(labels.size(), count);
        QCOMPARE((QStringList{labels.first(), labels.at(4), labels.last()}), some);
        // No label repeats within a period.
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), count);
    }

    void readingValue_data()
    {
        // An empty text means the reading is absent and is passed as std::nullopt; anything else
        // is parsed as JSON.
        QTest::addColumn<QString>("json"); // the reading as JSON text; empty: absent
        QTest::addColumn<QVariant>("expected"); // invalid: not a number
        // Numbers and numeric strings are expected to give a double, with blanks around the digits
        // ignored. Non-numeric text, an empty string, null, absent values, booleans and a
        // non-finite text are all expected to throw.
        QTest::newRow("72 as a number") << "72" << QVariant(72.0);
        QTest::newRow("72 as text") << "\"72\"" << QVariant(72.0);
        QTest::newRow("a fraction") << "72.5" << QVariant(72.5);
        QTest::newRow("a fraction as text") << "\"97.25\"" << QVariant(97.25);
        QTest::newRow("text with blanks") << "\" 72 \"" << QVariant(72.0);
        QTest::newRow("zero") << "0" << QVariant(0.0);
        QTest::newRow("abc") << "\"abc\"" << QVariant();
        QTest::newRow("empty text") << "\"\"" << QVariant();
        QTest::newRow("null") << "null" << QVariant();
        QTest::newRow("absent") << "" << QVariant();
        QTest::newRow("a boolean") << "true" << QVariant();
        QTest::newRow("not finite") << "\"nan\"" << QVariant();
    }

    void readingValue()
    {
        QFETCH(QString, json);
        QFETCH(QVariant, expected);
        const std::optional<Json> reading =
            json.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(json.toStdString()));
        if (!expected.isValid()) {
            // Any reading that gives no usable number must throw std::invalid_argument rather than
            // yield a default value.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PeriodChartSeries::readingValue(reading));
            return;
        }
        QCOMPARE(PeriodChartSeries::readingValue(reading), expected.toDouble());
    }

    void mappers_data()
    {
        // Both pages' mappers treat a y of exactly zero as no point. Since -0.0 equals 0.0,
        // negative zero counts as zero too, while 0.5 and -1 stay points.
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("empty");
        QTest::newRow("a reading") << 72.0 << false;
        QTest::newRow("0 is an empty point") << 0.0 << true;
        QTest::newRow("negative zero too") << -0.0 << true;
        QTest::newRow("0.5 is not") << 0.5 << false;
        QTest::newRow("a negative value is not") << -1.0 << false;
    }

    void mappers()
    {
        QFETCH(double, y);
        QFETCH(bool, empty);
        const heartratepage::ChartDataWeek hr{QStringLiteral("09:00"), QStringLiteral("z"), y};
        const spo2page::ChartData spo2{QStringLiteral("Mon"), QStringLiteral("z"), y};
        // The category is the point's x label, whatever second argument is passed (7, 0 or 3 in
        // these calls).
        QCOMPARE(PeriodChartSeries::category(hr, 7), QStringLiteral("09:00"));
        QCOMPARE(PeriodChartSeries::category(spo2, 0), QStringLiteral("Mon"));
        QCOMPARE(PeriodChartSeries::value(hr, 3), empty ? std::nullopt : std::optional<double>(y));
        QCOMPARE(PeriodChartSeries::value(spo2, 0), empty ? std::nullopt : std::optional<double>(y));
    }

    // Which lists a chart load fills, and which requests it sends, for the
    // answers of its four requests.
    void chartLoad_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QList<FakeOverride>>("answers");
        // Eight numbers: the readings count then the upper-line count for Today, Week, Month and
        // Year. The lower and middle lines are checked against the upper count separately.
        QTest::addColumn<QList<int>>("counts"); // readings and reference points of Today, Week, Month, Year
        QTest::addColumn<QStringList>("requested");

        for (Page page : {Page::HeartRate, Page::Spo2}) {
            const char *name = page == Page::HeartRate ? "heart rate" : "SpO2";
            const bool hr = page == Page::HeartRate;
            // A zero reading is expected to stay a point. The heart-rate page also gets one
            // reading as the string "75", which its loader is expected to accept.
            const FakeOverride today = answer(readings(
                page, 1,
                {{72, "09:00", "14 Dec 2026 09:00"}, {0, "09:01", "14 Dec 2026 09:01"},
                 {hr ? FakeJson("75") : FakeJson(75), "09:02", "14 Dec 2026 09:02"}}));
            const FakeOverride week = answer(readings(page, 1, {{70, "Mon 8 Dec", "x"}, {71, "Mon 8 Dec 01:00", "x"}}));
            const FakeOverride month =
                answer(readings(page, 1,
                                {{70, "1 Dec", "x"}, {hr ? FakeJson(69.5) : FakeJson(69), "1 Dec 01:00", "x"}, {0, "1 Dec 02:00", "x"}}));
            const FakeOverride year = answer(readings(page, 1, {{96, "1 Jan", "x"}}));
            const FakeOverride empty = answer(readings(page, 1, {}));
            const FakeOverride code2 = answer(readings(page, 2, {{1, "a", "b"}}));
            const QStringList all{"1", "2", "3", "4"};
            const QStringList two{"1", "2"};
            // Only Today filled (three readings and three reference points); every later period is
            // left empty.
            const QList<int> weekOnwardsEmpty{3, 3, 0, 0, 0, 0, 0, 0};

            // With readings, each reference line has exactly as many points as the readings: 3, 2,
            // 3 and 1.
            QTest::addRow("%s: every period with readings", name)
                << page << QList<FakeOverride>{today, week, month, year} << QList<int>{3, 3, 2, 2, 3, 3, 1, 1} << all;
            // With no readings, the readings list stays empty and the reference lines take one
            // placeholder point per label: 24, 7, 31 and 12.
            QTest::addRow("%s: every period empty: placeholders", name)
                << page << QList<FakeOverride>{empty} << QList<int>{0, 24, 0, 7, 0, 31, 0, 12} << all;
            // A code other than 1 for Today ends the load: no later period is requested and
            // nothing is filled.
            QTest::addRow("%s: today with another code ends the load", name)
                << page << QList<FakeOverride>{code2} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QStringList{"1"};
            // The pages differ here. On the heart-rate page, Week with code 2 stays empty and the
            // load goes on to Month and Year. On the SpO2 page the load ends there.
            if (hr)
                QTest::addRow("%s: the week with another code stays empty", name)
                    << page << QList<FakeOverride>{today, code2, month, year} << QList<int>{3, 3, 0, 0, 3, 3, 1, 1}
                    << all;
            else
                QTest::addRow("%s: the week with another code ends the load", name)
                    << page << QList<FakeOverride>{today, code2} << weekOnwardsEmpty << two;
            QTest::addRow("%s: the month with another code stays empty", name)
                << page << QList<FakeOverride>{today, week, code2, year} << QList<int>{3, 3, 2, 2, 0, 0, 1, 1} << all;
            QTest::addRow("%s: the year with another code stays empty", name)
                << page << QList<FakeOverride>{today, week, month, code2} << QList<int>{3, 3, 2, 2, 3, 3, 0, 0} << all;
            QTest::addRow("%s: an answer without its envelope ends the load", name)
                << page << QList<FakeOverride>{today, answer(FakeJson{{hr ? "heatrate_ListDatewiseList" : "spo2_ListDatewiseList", FakeJson::array()}})}
                << weekOnwardsEmpty << two;
            QTest::addRow("%s: code 1 without a list ends the load", name)
                << page << QList<FakeOverride>{today, answer(envelopeOnly(1))} << weekOnwardsEmpty << two;
            QTest::addRow("%s: a failed request ends the load", name)
                << page << QList<FakeOverride>{today, answer(envelopeOnly(0), 500)} << weekOnwardsEmpty
                << two;
            // A null reading ends the load partway through Today's list. The item before it is
            // kept as a reading, but no reference point is added for any period.
            QTest::addRow("%s: a missing reading ends the load at that item", name)
                << page
                << QList<FakeOverride>{answer(readings(page, 1, {{72, "09:00", "x"}, {nullptr, "09:01", "x"},
                                                                  {80, "09:02", "x"}}))}
                << QList<int>{1, 0, 0, 0, 0, 0, 0, 0} << QStringList{"1"};
            // The heart-rate page stops at a non-numeric reading just like a missing one. On the
            // SpO2 page, a reading sent as a string fails decoding of Week's whole answer.
            if (hr)
                QTest::addRow("%s: a reading abc ends the load at that item", name)
                    << page
                    << QList<FakeOverride>{answer(readings(page, 1, {{72, "09:00", "x"}, {"abc", "09:01", "x"}}))}
                    << QList<int>{1, 0, 0, 0, 0, 0, 0, 0} << QStringList{"1"};
            else
                QTest::addRow("%s: a reading sent as text fails the decoding", name)
                    << page << QList<FakeOverride>{today, answer(readings(page, 1, {{"70", "Mon", "x"}}))}
                    << weekOnwardsEmpty << two;
        }
    }

    void chartLoad()
    {
        QFETCH(Page, page);
        QFETCH(QList<FakeOverride>, answers);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, requested);

        answerInTurn(backend(), listPath(page), answers);
        const auto state = makeState(page);
        QVERIFY(waitIdle(*state));

        QList<int> actual;
        for (int period = 1; period <= 4; ++period) {
            const ChartSummary lists = chartLists(*state, page, period);
            actual << int(lists.readings.size()) << int(lists.upper.size());
            // For every period the lower and middle lines have the same length as the upper line.
            QCOMPARE(lists.lower.size(), lists.upper.size());
            QCOMPARE(lists.middle.size(), lists.upper.size());
        }
        QCOMPARE(actual, counts);
        QCOMPARE(reportTypes(backend().requestsTo(listPath(page))), requested);
    }

    // The points themselves: readings with their labels, the reference
    // lines at the page's values with the same labels, placeholders with
    // the label as both texts.
    void chartPoints_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QList<double>>("lines"); // upper, lower, middle
        // The expected y values of the upper, lower and middle lines for each page.
        QTest::newRow("heart rate") << Page::HeartRate << QList<double>{100, 60, 80};
        QTest::newRow("SpO2") << Page::Spo2 << QList<double>{100, 90, 90};
    }

    void chartPoints()
    {
        QFETCH(Page, page);
        QFETCH(QList<double>, lines);
        const bool hr = page == Page::HeartRate;
        // Today gets three readings; every later period gets an empty list and so shows
        // placeholders.
        const QList<FakeOverride> answers{
            answer(readings(page, 1,
                            {{72, "09:00", "14 Dec 2026 09:00"},
                             {0, "09:01", "14 Dec 2026 09:01"},
                             {hr ? FakeJson("75") : FakeJson(75), "09:02", "14 Dec 2026 09:02"}})),
            answer(readings(page, 1, {}))};
        answerInTurn(backend(), listPath(page), answers);
        // A fixed time in February 2024 makes Month's placeholder labels read "1Feb" to "31Feb".
        Clock::setSource([] { return local(2024, 2, 10, 12, 0); });
        const auto state = makeState(page);
        QVERIFY(waitIdle(*state));

        const ChartSummary today = chartLists(*state, page, 1);
        // The zero reading is kept with y 0, and on the heart-rate page the text "75" comes
        // through as the number 75.
        QCOMPARE(today.readings, (QList<Pt>{{"09:00", "14 Dec 2026 09:00", 72},
                                            {"09:01", "14 Dec 2026 09:01", 0},
                                            {"09:02", "14 Dec 2026 09:02", 75}}));
        // The reference lines are expected to copy the readings' x and z labels with only y
        // replaced by the line's value.
        const auto line = [&today](double y) {
            QList<Pt> points = today.readings;
            for (Pt &point : points)
                point.y = y;
            return points;
        };
        QCOMPARE(today.upper, line(lines[0]));
        QCOMPARE(today.lower, line(lines[1]));
        QCOMPARE(today.middle, line(lines[2]));

        const ChartSummary month = chartLists(*state, page, 3);
        QVERIFY(month.readings.isEmpty());
        // Placeholder points carry their label as both x and z.
        QCOMPARE(month.upper.first(), (Pt{"1Feb", "1Feb", lines[0]}));
        QCOMPARE(month.lower.at(30), (Pt{"31Feb", "31Feb", lines[1]}));
        QCOMPARE(month.middle.at(4), (Pt{"5Feb", "5Feb", lines[2]}));
        QCOMPARE(chartLists(*state, page, 2).upper.at(4), (Pt{"Thr", "Thr", lines[0]}));
        QCOMPARE(chartLists(*state, page, 1).readings.size(), 3);

        // A second load with the same answers leaves the same lists.
        const QList<ChartSummary> before{today, chartLists(*state, page, 2), month, chartLists(*state, page, 4)};
        QSignalSpy changed(state.get(), &PeriodStatisticsState::changed);
        // answerInTurn is set again because the first load used up the queued answers.
        answerInTurn(backend(), listPath(page), answers);
        state->getChartData();
        QVERIFY(waitIdle(*state));
        const QList<ChartSummary> after{chartLists(*state, page, 1), chartLists(*state, page, 2),
                                        chartLists(*state, page, 3), chartLists(*state, page, 4)};
        QCOMPARE(after, before);
        QCOMPARE(changed.count(), 6); // emptied, one per answer, and the end of the load
    }

    // Overlapping loads: the older load's late answer for a period that the
    // newer load has asked for again is dropped; each period's lists hold the
    // points of one answer, its latest.
    void overlappingChartLoads_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("heart rate") << Page::HeartRate;
        QTest::newRow("SpO2") << Page::Spo2;
    }

    void overlappingChartLoads()
    {
        QFETCH(Page, page);
        // The older load's first answer is held until the newer load has
        // asked for every period: only then does it come, late.
        FakeOverride slow = answer(readings(page, 1, {{50, "old", "old"}}));
        // A held answer is not sent until releaseHeld is called, which lets the newer load send
        // all of its requests first.
        slow.held = true;
        backend().setOverride("GET", listPath(page), slow);
        const auto state = makeState(page);
        QVERIFY(waitFor([&] { return backend().requestsTo(listPath(page)).size() == 1; }));

        backend().setOverride("GET", listPath(page), answer(readings(page, 1, {{97, "new", "new"}})));
        state->getChartData();
        // Five requests: the older load's Today and the newer load's four.
        QVERIFY(waitFor([&] { return backend().requestsTo(listPath(page)).size() == 5; }));
        backend().releaseHeld();
        QVERIFY(waitIdle(*state));
        for (int period = 1; period <= 4; ++period) {
            const ChartSummary lists = chartLists(*state, page, period);
            QCOMPARE(lists.readings, (QList<Pt>{{"new", "new", 97}}));
            QCOMPARE(lists.upper.size(), 1);
        }
        // After the held answer comes, the older load still asks for Week, Month and Year. Since
        // those answers also carry the "new" point, every period ends with exactly one point.
        QCOMPARE(reportTypes(backend().requestsTo(listPath(page))),
                 (QStringList{"1", "1", "2", "3", "4", "2", "3", "4"}));
    }

    // A reload whose answers are refused or fail (a refusal is not "no
    // readings"): every period keeps the points it showed; the next answers
    // with code 1 replace them.
    void failedChartReloadKeepsThePoints_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("failure");
        // One row per page and per failure kind listed by allLoadFailures.
        for (Page page : {Page::HeartRate, Page::Spo2})
            for (const QString &failure : allLoadFailures())
                QTest::addRow("%s, %s", page == Page::HeartRate ? "heart rate" : "SpO2", qPrintable(failure))
                    << page << failure;
    }

    void failedChartReloadKeepsThePoints()
    {
        QFETCH(Page, page);
        QFETCH(QString, failure);
        // The first load gives every period one reading at "09:00", plus its reference points.
        backend().setOverride("GET", listPath(page), answer(readings(page, 1, {{92, "09:00", "x"}})));
        const auto state = makeState(page);
        QVERIFY(waitIdle(*state));
        QList<ChartSummary> shown;
        for (int period = 1; period <= 4; ++period)
            shown << chartLists(*state, page, period);
        QCOMPARE(shown.front().readings, (QList<Pt>{{"09:00", "x", 92}}));

        // Makes the list route fail in the named way for every request from now on.
        failRoute(backend(), "GET", listPath(page), failure);
        state->getChartData();
        QVERIFY(waitIdle(*state));
        for (int period = 1; period <= 4; ++period)
            QCOMPARE(chartLists(*state, page, period), shown.at(period - 1));

        // Lets the route answer normally again before the override, so the next load can succeed.
        answerAgain(backend());
        backend().setOverride("GET", listPath(page), answer(readings(page, 1, {{95, "10:00", "y"}})));
        state->getChartData();
        QVERIFY(waitIdle(*state));
        for (int period = 1; period <= 4; ++period)
            QCOMPARE(chartLists(*state, page, period).readings, (QList<Pt>{{"10:00", "y", 95}}));
    }

    // --- refresh and lifecycle ----------------------------------------------

    void refreshTick_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("heart rate") << Page::HeartRate;
        QTest::newRow("SpO2") << Page::Spo2;
    }

    // One tick: one cycle of the statistics and one chart load, not the
    // previous periods.
    void refreshTick()
    {
        QFETCH(Page, page);
        const auto state = makeState(page);
        // Creating the state already sets up a running timer with a 55-second interval.
        QVERIFY(state->timer());
        QVERIFY(state->timer()->isActive());
        QCOMPARE(state->timer()->interval(), 55'000);
        QVERIFY(waitIdle(*state));
        // The state's construction is the only point here that asks for the previous periods, with
        // one request per period.
        QCOMPARE(backend().requestsTo(statisticsAiPath(page)).size(), size_t(4));

        // Clears the recorded requests so that only the tick's own requests are counted.
        backend().clearRequests();
        // Calls the tick handler directly rather than waiting 55 seconds for the timer.
        state->onRefreshTick();
        QVERIFY(waitIdle(*state));
        const QStringList all{"1", "2", "3", "4"};
        QCOMPARE(reportTypes(backend().requestsTo(statisticsPath(page))), all);
        QCOMPARE(reportTypes(backend().requestsTo(listPath(page))), all);
        QCOMPARE(backend().requestsTo(statisticsAiPath(page)).size(), size_t(0));
        // Eight requests in all: four to the statistics path and four to the list path, with
        // nothing else.
        QCOMPARE(backend().requests().size(), size_t(8));
    }

    // The timer itself starts the cycles.
    void timerRefreshes()
    {
        const auto state = makeState(Page::HeartRate);
        QVERIFY(waitIdle(*state));
        backend().clearRequests();
        // A 50 ms interval makes ticks come within the wait, and the new interval is read back
        // from the timer.
        state->setRefreshInterval(50);
        QCOMPARE(state->timer()->interval(), 50);
        // Both loaders run on every tick; each side reaches four requests in its own time.
        QVERIFY(waitFor([&] {
            // Each count only has to reach four, since overlapping ticks may start more cycles
            // than one.
            return backend().requestsTo(kHrList).size() >= 4 && backend().requestsTo(kHrStatistics).size() >= 4;
        }));
        // Ticks never ask for the previous periods again.
        QCOMPARE(backend().requestsTo(kHrStatisticsAi).size(), size_t(0));
    }

    void afterThePageIsGone_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<bool>("deleted"); // else: removed from navigation
        QTest::newRow("heart rate, deleted") << Page::HeartRate << true;
        QTest::newRow("SpO2, deleted") << Page::Spo2 << true;
        QTest::newRow("heart rate, removed") << Page::HeartRate << false;
        QTest::newRow("SpO2, removed") << Page::Spo2 << false;
    }

    // Answers that arrive later change nothing, crash nothing and lead to no
    // further request; no tick starts a load.
    void afterThePageIsGone()
    {
        QFETCH(Page, page);
        QFETCH(bool, deleted);
        // The three paths the page calls: current statistics, previous-period statistics and chart
        // lists. Each answers after 600 ms, with code 1 and values.
        for (const std::string &path : {statisticsPath(page), statisticsAiPath(page), listPath(page)}) {
            FakeOverride late = answer(path == listPath(page) ? readings(page, 1, {{72, "09:00", "x"}})
                                                              : statistics(page, 1, 60, 90, 75));
            late.delayMs = 600;
            backend().setOverride("GET", path, late);
        }
        auto state = makeState(page);
        // Three requests mean each loader has sent its first request and is waiting on an answer
        // due in 600 ms.
        QVERIFY(waitFor([&] { return backend().requests().size() == 3; }));
        // Ticks from now on, and none before the page is gone.
        state->setRefreshInterval(100);
        QSignalSpy changed(state.get(), &PeriodStatisticsState::changed);
        // A deleted row destroys the state. The other rows keep it alive but mark it removed
        // through the AliveGuard property.
        if (deleted)
            state.reset();
        else
            state->setProperty(AliveGuard::removedProperty, true);

        // 1.2 s is longer than the 600 ms answers and spans many 100 ms ticks.
        QTest::qWait(1200); // the late answers arrive; ticks would have come
        // Still three requests: no answer led to the next period's request, and no tick started a
        // load.
        QCOMPARE(backend().requests().size(), size_t(3));
        if (!deleted) {
            // These checks run only for the removed state, since a deleted one cannot be queried.
            QCOMPARE(changed.count(), 0);
            QCOMPARE(state->todayLowest(), QString());
            QVERIFY(!state->isLoading());
        }
    }

    // With no user id stored the loaders fail before sending anything.
    void noStoredUser()
    {
        // Logging out clears the stored user; awaitTask waits until that has finished before the
        // state is built.
        awaitTask(LocalStorageService::onLogout());
        const auto state = makeState(Page::Spo2);
        QVERIFY(waitIdle(*state));
        // Nothing at all reaches the back end, and Today's text stays empty.
        QCOMPARE(backend().requests().size(), size_t(0));
        QCOMPARE(state->todayLowest(), QString());
    }
};

int main(int argc, char **argv)
{
    // Local times are those of a zone with daylight-saving time (Europe/London
    // unless ULVO_TEST_ZONE names another); the zone must be in place before
    // Qt first reads the local time.
    const QByteArray zone = qEnvironmentVariableIsSet("ULVO_TEST_ZONE") ? qgetenv("ULVO_TEST_ZONE") : "Europe/London";
    // Data functions read this to leave out the daylight-saving rows, whose expected times hold
    // only for London.
    g_london = zone == "Europe/London";
    // TZ and the POSIX tzset call switch the C library's zone before QApplication exists, so the
    // first local-time read by Qt already sees it.
    qputenv("TZ", zone);
    tzset();
    QApplication app(argc, argv);
    PeriodStatisticsTest test;
    // Runs every private slot of the test object, with init and cleanup around each row, and
    // returns the number of failures as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_periodstatistics.moc"
