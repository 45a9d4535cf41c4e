// The fake back end's statistics, computed from the readings and sedentary
// intervals it holds: periods, categories and their labels under a fixed clock
// and zone (Europe/London, with its clock changes), statistics and remarks,
// low readings, sedentary time, the ranges of days of the "_ai" requests, the
// demo user's seeded history; and over real HTTP, a user without data and a
// list that follows an upload.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "FakeStatistics.h"
#include "FakeStatisticsHistory.h"

#include "global/LocalStorageService.h"
#include "repository/HeartRateRepository.h"
#include "repository/LiveRedingRepository.h"
#include "repository/SP02Repository.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtTest>

#include <ctime>
#include <set>

using namespace FakeStatistics;

namespace {

// Tests FakeStatistics' functions directly on hand-built FakeUser records, and in the last two
// cases through the app's repositories against a LocalBackend. local() builds a time_t from local
// calendar fields with mktime, so every expected time depends on the TZ that initTestCase sets.
// userWith makes a user whose readings and sedentary intervals carry UTC text times, and texts
// flattens one key of a JSON array into strings for comparison. init gives each test a fresh
// LocalBackend and in-memory storage; cleanup releases them after deferred deletions have run.
std::time_t local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int isDst = -1)
{
    std::tm parts{};
    // struct tm counts years from 1900 and months from 0.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // With -1, mktime chooses summer or winter time itself; clockChanges passes 1 or 0 to pick one
    // pass of the repeated hour.
    parts.tm_isdst = isDst;
    return std::mktime(&parts);
}

// Wednesday 11 March 2026, 14:37:20 (GMT).
const std::time_t kNow = local(2026, 3, 11, 14, 37, 20);

// Readings and intervals draw on one id counter, so ids stay unique across both lists. Each
// reading takes its heart rate and SpO2 from the tuple and zeros or empty strings for the rest.
// The interval's end time fills both of the record's later time fields.
FakeUser userWith(const std::vector<std::tuple<std::time_t, int, int>> &readings,
                  const std::vector<std::pair<std::time_t, std::time_t>> &intervals = {})
{
    FakeUser user;
    user.userId = 500;
    user.readingHistorySeeded = true;
    int id = 1;
    for (const auto &[time, heartRate, spo2] : readings)
        user.readings.push_back(readingRecord(id++, user.userId, utcText(time), heartRate, spo2, 0, 0, 0, "", ""));
    for (const auto &[start, end] : intervals)
        user.sedentaryIntervals.push_back(
            sedentaryRecord(id++, user.userId, utcText(start), utcText(end), utcText(end)));
    return user;
}

// Strings are kept as they are; any other value is read as a long long and printed, so numeric
// fields compare as text.
QStringList texts(const FakeJson &items, const char *key)
{
    QStringList list;
    for (const FakeJson &item : items)
        list << (item[key].is_string() ? QString::fromStdString(item[key].get<std::string>())
                                       : QString::number(item[key].get<long long>()));
    return list;
}

} // namespace

// Lets Period serve as a QTest data column type.
Q_DECLARE_METATYPE(Period)

class FakeStatisticsTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for every test.
    std::unique_ptr<LocalBackend> m_backend;

    // Valid only while m_backend is set.
    FakeBackend &backend() { return m_backend->backend(); }

    // Scans the users under the back end's data mutex, then stores the matching user's id and
    // "Bearer"-prefixed token for the repository calls that follow. An unknown username leaves
    // storage as it was.
    void signIn(const std::string &username)
    {
        std::lock_guard lock(backend().dataMutex());
        for (const auto &user : backend().users()) {
            if (user.username == username) {
                LocalStorageService::setUserId(QString::number(user.userId));
                LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token));
            }
        }
    }

private slots:
    void initTestCase()
    {
        // TZ has to be set, and tzset called, before local() is used, so that mktime applies this
        // zone's clock changes.
        qputenv("TZ", "Europe/London");
        tzset();
        // On the spring change day, 00:00 to 03:00 spans only two hours; that holds only if the
        // zone's rules are in use, and otherwise the run stops here.
        QCOMPARE(local(2026, 3, 29, 3) - local(2026, 3, 29, 0), std::time_t(2 * 3600)); // the zone is in force
    }

    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        // In-memory preferences and credentials keep signIn's writes inside the process.
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
    }

    void cleanup()
    {
        // Runs pending deleteLater calls before the back end is destroyed, so no queued deletion
        // outlives it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    void periods_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<QString>("duration");

        // Today starts at the local midnight of now.
        QTest::newRow("today") << Period::Today << qint64(kNow) << qint64(local(2026, 3, 11)) << "11 Mar 2026";
        // The week covers today plus the six days before it, starting at midnight.
        QTest::newRow("week: the last seven days")
            << Period::Week << qint64(kNow) << qint64(local(2026, 3, 5)) << "05 Mar - 11 Mar 2026";
        QTest::newRow("month: since the first") << Period::Month << qint64(kNow) << qint64(local(2026, 3, 1))
                                                << "01 Mar - 11 Mar 2026";
        QTest::newRow("year: since 1 January") << Period::Year << qint64(kNow) << qint64(local(2026, 1, 1))
                                               << "01 Jan - 11 Mar 2026";
        // When the week crosses a year boundary, the duration names the year at both ends; within
        // one year it is named only once, at the end.
        QTest::newRow("week across the new year")
            << Period::Week << qint64(local(2027, 1, 3, 8)) << qint64(local(2026, 12, 28))
            << "28 Dec 2026 - 03 Jan 2027";
        // One second after midnight is still the new day.
        QTest::newRow("today, one second after midnight")
            << Period::Today << qint64(local(2026, 3, 11, 0, 0, 1)) << qint64(local(2026, 3, 11)) << "11 Mar 2026";
    }

    void periods()
    {
        QFETCH(Period, period);
        QFETCH(qint64, now);
        QFETCH(qint64, begin);
        QFETCH(QString, duration);
        // end is exclusive and equals now plus one, so the current second falls inside the range.
        const Range range = periodRange(period, now);
        QCOMPARE(qint64(range.begin), begin);
        QCOMPARE(qint64(range.end), now + 1);
        QCOMPARE(QString::fromStdString(durationText(range)), duration);
    }

    // One category per minute, hour, day up to now; labels that a chart
    // labelling every 60th (today), 24th (week, month) or 31st (year)
    // category reads well.
    void readingCategories_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("labels"); // "index=lable1"
        QTest::addColumn<QString>("lable2");     // of the first item

        // At 14:37, Today has 14*60+37+1 = 878 minute categories, indexed 0 to 877.
        QTest::newRow("today") << Period::Today << 14 * 60 + 37 + 1
                               << QStringList{"0=00:00", "1=00:01", "60=01:00", "877=14:37"} << "11 Mar 2026, 00:00";
        // The week has six days of 24 hours plus today's hours 00 to 14, 159 in all. A day's first
        // hour is labelled with the bare day; later hours add the time.
        QTest::newRow("week") << Period::Week << 6 * 24 + 14 + 1
                              << QStringList{"0=Thu 5 Mar", "1=Thu 5 Mar 01:00", "24=Fri 6 Mar", "144=Wed 11 Mar",
                                             "158=Wed 11 Mar 14:00"}
                              << "05 Mar 2026, 00:00";
        // The month has ten full days of hours plus 15 hours of today; the first day's last hour
        // has index 23.
        QTest::newRow("month") << Period::Month << 10 * 24 + 14 + 1
                               << QStringList{"0=1 Mar", "23=1 Mar 23:00", "24=2 Mar", "254=11 Mar 14:00"}
                               << "01 Mar 2026, 00:00";
        // The year has one category per day: 31+28+11 = 70.
        QTest::newRow("year") << Period::Year << 31 + 28 + 11
                              << QStringList{"0=1 Jan", "31=1 Feb", "59=1 Mar", "69=11 Mar"} << "01 Jan 2026";
    }

    void readingCategories()
    {
        QFETCH(Period, period);
        QFETCH(int, count);
        QFETCH(QStringList, labels);
        QFETCH(QString, lable2);
        // The single reading sits on the year's first day at 09:00, so it falls inside only the
        // year.
        const FakeUser user = userWith({{local(2026, 1, 1, 9), 70, 97}});
        for (const FakeJson &answer : {heartRateList(user, period, kNow), spo2List(user, period, kNow)}) {
            // The two list kinds use different keys, told apart by which one the answer contains.
            const FakeJson &items = answer.contains("spo2_ListDatewiseList") ? answer["spo2_ListDatewiseList"]
                                                                             : answer["heatrate_ListDatewiseList"];
            if (period != Period::Year) {
                // The only reading lies outside the period: no categories at all.
                QCOMPARE(items.size(), size_t(0));
                continue;
            }
            // For the year, that one old reading is enough to produce every day's category up to
            // today.
            QCOMPARE(int(items.size()), count);
        }
        // A reading ten seconds before now puts data into every period.
        const FakeUser recent = userWith({{kNow - 10, 70, 97}});
        const FakeJson items = heartRateList(recent, period, kNow)["heatrate_ListDatewiseList"];
        QCOMPARE(int(items.size()), count);
        const QStringList names = texts(items, "lable1");
        // Labels are unique: the set built from them is as large as the count.
        QCOMPARE(int(std::set<QString>(names.begin(), names.end()).size()), count);
        for (const QString &label : labels) {
            const int index = label.section('=', 0, 0).toInt();
            QCOMPARE(names.at(index), label.section('=', 1));
        }
        // lable2 is the long form of the first category's start.
        QCOMPARE(QString::fromStdString(items[0]["lable2"].get<std::string>()), lable2);
        // meta.total reports the same count as the list's length.
        QCOMPARE(heartRateList(recent, period, kNow)["meta"]["total"].get<int>(), count);
    }

    // A category's value: the average of its non-zero readings, 0 without any.
    void readingValues()
    {
        const std::time_t nine = local(2026, 3, 11, 9, 0);
        const FakeUser user = userWith({{nine + 5, 70, 97},
                                        {nine + 50, 75, 0},
                                        {nine + 60, 0, 0},
                                        {nine + 65, 0, 96},
                                        {local(2026, 3, 10, 9, 0), 99, 99}});
        const FakeJson heart = heartRateList(user, Period::Today, kNow)["heatrate_ListDatewiseList"];
        const FakeJson spo2 = spo2List(user, Period::Today, kNow)["spo2_ListDatewiseList"];
        // Index 540 is 09:00. Its heart rates 70 and 75 average 72.5, reported as 73. At 541 both
        // heart rates are 0, so the value is 0, and 539 has no reading.
        QCOMPARE(texts(heart, "heat_rate_reading").mid(539, 3), QStringList({"0", "73", "0"}));
        // SpO2 skips zeros: 97 at 09:00, and at 09:01 only the non-zero 96 remains.
        QCOMPARE(texts(spo2, "spo2_reading").mid(539, 3), QStringList({"0", "97", "96"}));
        // created_date is the category's start, given to the second.
        QCOMPARE(texts(spo2, "created_date").at(540), QString("2026-03-11T09:00:00"));
        // Each SpO2 item has exactly five keys.
        QCOMPARE(spo2[540].size(), size_t(5));
        // The week's hour at 9 o'clock on 10 March holds the day before's reading.
        const FakeJson week = heartRateList(user, Period::Week, kNow)["heatrate_ListDatewiseList"];
        // 5*24+9 is the sixth day of the week at 09:00.
        QCOMPARE(week[5 * 24 + 9]["lable1"].get<std::string>(), std::string("Tue 10 Mar 09:00"));
        QCOMPARE(week[5 * 24 + 9]["heat_rate_reading"].get<int>(), 99);
        // Today's 09:00 hour averages the same 70 and 75 to 73.
        QCOMPARE(week[6 * 24 + 9]["heat_rate_reading"].get<int>(), 73);
    }

    // When the clocks go back, the repeated hour falls into the categories of
    // its first pass: every label once. When they go forward, the lost hour
    // has no category.
    void clockChanges()
    {
        const std::time_t autumn = local(2026, 10, 25, 12, 0, 30);
        const std::time_t firstPass = local(2026, 10, 25, 1, 30, 0, 1);
        const std::time_t secondPass = local(2026, 10, 25, 1, 30, 0, 0);
        // The two 01:30 readings are one real hour apart.
        QCOMPARE(secondPass - firstPass, std::time_t(3600));
        const FakeUser user = userWith({{firstPass, 60, 95}, {secondPass, 80, 97}});
        const FakeJson today = heartRateList(user, Period::Today, autumn)["heatrate_ListDatewiseList"];
        // From midnight to 12:00 there are 12*60+1 minute categories, although 13 hours have
        // passed, because the repeated hour adds none.
        QCOMPARE(int(today.size()), 12 * 60 + 1);
        const QStringList names = texts(today, "lable1");
        QCOMPARE(int(std::set<QString>(names.begin(), names.end()).size()), names.size());
        QCOMPARE(names.at(90), QString("01:30"));
        // Both passes' readings, 60 and 80, fall into the one 01:30 category and average 70.
        QCOMPARE(today[90]["heat_rate_reading"].get<int>(), 70);

        const FakeJson week = heartRateList(user, Period::Week, autumn)["heatrate_ListDatewiseList"];
        // The week has six full days plus today's hours 00 to 12: 13 hourly categories, not 14.
        QCOMPARE(int(week.size()), 6 * 24 + 13);

        const std::time_t spring = local(2026, 3, 29, 12);
        const FakeUser early = userWith({{local(2026, 3, 29, 0, 30), 60, 95}});
        const QStringList springNames =
            texts(heartRateList(early, Period::Today, spring)["heatrate_ListDatewiseList"], "lable1");
        // The spring day has 11*60+1 minutes up to noon, one hour fewer than the clock face shows.
        QCOMPARE(springNames.size(), 11 * 60 + 1);
        QCOMPARE(springNames.at(59), QString("00:59"));
        QCOMPARE(springNames.at(60), QString("02:00"));
    }

    void statistics_data()
    {
        QTest::addColumn<QList<int>>("heartRates");
        QTest::addColumn<QList<int>>("spo2s");
        QTest::addColumn<QList<int>>("heartFigures"); // lowest, highest, average
        QTest::addColumn<QString>("heartRemark");
        QTest::addColumn<QString>("spo2Remark");

        QTest::newRow("all in range") << QList<int>{70, 80, 90} << QList<int>{95, 96, 98} << QList<int>{70, 90, 80}
                                      << "" << "";
        // Zeros are left out of both the figures and the remark: 72 alone gives 72 for lowest,
        // highest and average.
        QTest::newRow("zeros are no readings")
            << QList<int>{0, 72, 0} << QList<int>{0, 0, 97} << QList<int>{72, 72, 72} << "" << "";
        // The average of 55, 70 and 105 is 76.67, reported as 77, so figures are rounded. 55 is
        // below 60, 105 above 100, and SpO2 89 below 90.
        QTest::newRow("one low, one high")
            << QList<int>{55, 70, 105} << QList<int>{89, 95, 96} << QList<int>{55, 105, 77}
            << "1 reading below 60 bpm and 1 above 100 bpm" << "1 reading below 90 %";
        // The average 59.67 rounds to 60, and the two SpO2 readings under 90 each count.
        QTest::newRow("lows only") << QList<int>{55, 58, 66} << QList<int>{85, 88, 99} << QList<int>{55, 66, 60}
                                   << "2 readings below 60 bpm" << "2 readings below 90 %";
        QTest::newRow("high only") << QList<int>{101, 70, 120} << QList<int>{90, 100, 95}
                                   << QList<int>{70, 120, 97} << "2 readings above 100 bpm" << "";
        QTest::newRow("60 and 100 are in range")
            << QList<int>{60, 100} << QList<int>{90, 90} << QList<int>{60, 100, 80} << "" << "";
        QTest::newRow("none in the period: zeros")
            << QList<int>{} << QList<int>{} << QList<int>{0, 0, 0} << "" << "";
    }

    void statistics()
    {
        QFETCH(QList<int>, heartRates);
        QFETCH(QList<int>, spo2s);
        QFETCH(QList<int>, heartFigures);
        QFETCH(QString, heartRemark);
        QFETCH(QString, spo2Remark);
        // The 150/70 reading lies before the week; if it were counted, 150 would show as the
        // highest.
        std::vector<std::tuple<std::time_t, int, int>> readings{{local(2026, 2, 1, 9), 150, 70}}; // before the week
        for (int i = 0; i < heartRates.size(); ++i)
            readings.emplace_back(kNow - 3600 * (i + 1), heartRates[i], spo2s[i]);
        const FakeUser user = userWith(readings);
        const Range week = periodRange(Period::Week, kNow);

        const FakeJson heart = heartRateStatistics(user, week);
        QCOMPARE(heart["meta"]["code"].get<int>(), 1);
        const FakeJson &record = heart["heatrate_StatisticsDatewise"];
        // Compared as dumped text, so every key must match and no extra key may appear.
        QCOMPARE(QString::fromStdString(record.dump()),
                 QString::fromStdString(FakeJson{{"maxhartrate", heartFigures[1]},
                                                 {"minhartrate", heartFigures[0]},
                                                 {"avghartrate", heartFigures[2]},
                                                 {"duration", "05 Mar - 11 Mar 2026"},
                                                 {"remark", heartRemark.toStdString()}}
                                            .dump()));
        const FakeJson spo2 = spo2Statistics(user, week)["spo2_StatisticsDatewise"];
        QCOMPARE(QString::fromStdString(spo2["remark"].get<std::string>()), spo2Remark);
    }

    // The "_ai" statistics count whole local days from the first date's day
    // to the second's, whatever the times of day.
    void rangesOfDays_data()
    {
        QTest::addColumn<QString>("fromDate");
        QTest::addColumn<QString>("toDate");
        QTest::addColumn<QList<int>>("figures"); // lowest, highest; empty: no range
        QTest::addColumn<QString>("duration");

        // Times of day are ignored: both dates fall on the 10th and cover its 00:00 and 23:59:59
        // readings, 50 and 70. Fractions of seconds of different lengths are accepted.
        QTest::newRow("the day before, two clock readings")
            << "2026-03-10 14:37:20.123" << "2026-03-10 14:37:20.124456" << QList<int>{50, 70} << "10 Mar 2026";
        QTest::newRow("two days") << "2026-03-10 23:59:59.000" << "2026-03-11 00:00:00.000" << QList<int>{50, 110}
                                  << "10 Mar - 11 Mar 2026";
        QTest::newRow("previous month") << "2026-02-01 00:00:00.000" << "2026-02-28 00:00:00.000"
                                        << QList<int>{40, 40} << "01 Feb - 28 Feb 2026";
        // A range that parses but holds no readings still has a value, with zero figures.
        QTest::newRow("previous year, nothing in it") << "2025-01-01 00:00:00.000" << "2025-12-31 00:00:00.000"
                                                      << QList<int>{0, 0} << "01 Jan - 31 Dec 2025";
        // A "T" between date and time is accepted.
        QTest::newRow("with a T") << "2026-03-11T08:00:00" << "2026-03-11T08:00:00" << QList<int>{90, 110}
                                  << "11 Mar 2026";
        // Unparseable, impossible or reversed dates give no range at all.
        QTest::newRow("not a date") << "yesterday" << "2026-03-11 00:00:00.000" << QList<int>{} << "";
        QTest::newRow("no such day") << "2026-02-30 00:00:00.000" << "2026-03-11 00:00:00.000" << QList<int>{}
                                     << "";
        QTest::newRow("backwards") << "2026-03-11 00:00:00.000" << "2026-03-10 00:00:00.000" << QList<int>{} << "";
    }

    void rangesOfDays()
    {
        QFETCH(QString, fromDate);
        QFETCH(QString, toDate);
        QFETCH(QList<int>, figures);
        QFETCH(QString, duration);
        const FakeUser user = userWith({{local(2026, 2, 14, 12), 40, 95},
                                        {local(2026, 3, 10, 0, 0), 50, 95},
                                        {local(2026, 3, 10, 23, 59, 59), 70, 95},
                                        {local(2026, 3, 11, 0, 0), 90, 95},
                                        {local(2026, 3, 11, 9, 0), 110, 95}});
        const auto range = dayRange(fromDate.toStdString(), toDate.toStdString());
        // An empty figures column means the range is expected to be absent.
        QCOMPARE(range.has_value(), !figures.isEmpty());
        if (!range)
            return;
        const FakeJson record = heartRateStatistics(user, *range)["heatrate_StatisticsDatewise"];
        QCOMPARE(record["minhartrate"].get<int>(), figures[0]);
        QCOMPARE(record["maxhartrate"].get<int>(), figures[1]);
        QCOMPARE(QString::fromStdString(record["duration"].get<std::string>()), duration);
    }

    void lowReadings()
    {
        std::vector<std::tuple<std::time_t, int, int>> readings{{local(2026, 3, 11, 1), 59, 89},
                                                                {local(2026, 3, 11, 2), 60, 90},
                                                                {local(2026, 3, 11, 3), 0, 0},
                                                                {local(2026, 3, 10, 23), 45, 88}};
        for (int i = 0; i < 40; ++i)
            readings.emplace_back(local(2026, 2, 1, 0, i), 50, 85);
        const FakeUser user = userWith(readings);

        // Today's heart rates are 59, 60 and 0. Only 59 is low, since 60 is in range and 0 is no
        // reading; the 45 of the evening before lies outside today.
        const FakeJson today = lowHeartRates(user, periodRange(Period::Today, kNow));
        // The whole answer is compared as text, meta fields included.
        QCOMPARE(QString::fromStdString(today.dump()),
                 QString(R"({"heatrate_ListDatewiseList":[{"heat_rate_reading":59,"lable":"2026-03-11T01:00:00",)"
                         R"("lable1":"Low"}],"meta":{"message":"Success","status":"Success","code":1,"total":1,)"
                         R"("search":null,"per_page":0,"current_page":0}})"));
        const FakeJson week = lowSpo2Readings(user, periodRange(Period::Week, kNow))["spo2_ListDatewise"];
        // Newest first: lable gives the day and created_date the reading's time.
        QCOMPARE(texts(week, "created_date"), QStringList({"2026-03-11T01:00:00", "2026-03-10T23:00:00"}));
        QCOMPARE(texts(week, "lable"), QStringList({"11 Mar 2026", "10 Mar 2026"}));
        QCOMPARE(texts(week, "spo2_reading"), QStringList({"89", "88"}));
        // The year: newest first, every one that the remark counts.
        const FakeJson year = lowHeartRates(user, periodRange(Period::Year, kNow))["heatrate_ListDatewiseList"];
        // 59, 45 and the forty 50s make 42, the same count the year's remark gives.
        QCOMPARE(year.size(), size_t(42));
        QCOMPARE(heartRateStatistics(user, periodRange(Period::Year, kNow))["heatrate_StatisticsDatewise"]["remark"]
                     .get<std::string>(),
                 std::string("42 readings below 60 bpm"));
        QCOMPARE(texts(year, "lable").mid(0, 3),
                 QStringList({"2026-03-11T01:00:00", "2026-03-10T23:00:00", "2026-02-01T00:39:00"}));
    }

    // Sedentary time: today minute by minute as the running length of the
    // interval; the week and month as the minutes within each category; the
    // year as each month's average day.
    void sedentary()
    {
        // The first interval runs over midnight, 80 minutes in all; the last one lies in January.
        const FakeUser user = userWith({}, {{local(2026, 3, 10, 23, 0), local(2026, 3, 11, 0, 20)},
                                            {local(2026, 3, 11, 9, 0), local(2026, 3, 11, 9, 30)},
                                            {local(2026, 3, 11, 10, 0), local(2026, 3, 11, 12, 15)},
                                            {local(2026, 1, 20, 10, 0), local(2026, 1, 20, 10, 45)}});
        // 878 minutes, the same count as the reading categories.
        const FakeJson today = sedentaryReport(user, Period::Today, kNow)["reportData"];
        QCOMPARE(int(today.size()), 14 * 60 + 37 + 1);
        QCOMPARE(QString::fromStdString(today[540].dump()),
                 QString(R"({"sedentary":1,"lable1":"11 Mar 2026, 09:00","lable":"09:00"})"));
        // Minute 540, 09:00, is the interval's first minute and reads 1; the run grows by one each
        // minute.
        QCOMPARE(texts(today, "sedentary").mid(538, 4), QStringList({"0", "0", "1", "2"}));
        // 09:28 and 09:29 read 29 and 30. At 09:30, the interval's end, the value is back to 0, so
        // the end is exclusive.
        QCOMPARE(texts(today, "sedentary").mid(568, 3), QStringList({"29", "30", "0"}));
        // 12:14, the last minute of 10:00 to 12:15, reads 135.
        QCOMPARE(texts(today, "sedentary").at(12 * 60 + 14), QString("135"));
        // The interval over midnight counts from its start.
        QCOMPARE(texts(today, "sedentary").mid(0, 1), QStringList({"61"}));
        // 00:19 reads 80, the interval's full length counted from 23:00; 00:20 is its end.
        QCOMPARE(texts(today, "sedentary").mid(19, 2), QStringList({"80", "0"}));

        const FakeJson week = sedentaryReport(user, Period::Week, kNow)["reportData"];
        QCOMPARE(texts(week, "lable1"),
                 QStringList({"Thu 5 Mar", "Fri 6 Mar", "Sat 7 Mar", "Sun 8 Mar", "Mon 9 Mar", "Tue 10 Mar",
                              "Wed 11 Mar"}));
        // 60 minutes from 23:00 fall on the day before, and 20+30+135 = 185 fall on today.
        QCOMPARE(texts(week, "sedentary"), QStringList({"0", "0", "0", "0", "0", "60", "185"}));
        // lable is the day's local midnight.
        QCOMPARE(texts(week, "lable").at(6), QString("2026-03-11T00:00:00"));

        const FakeJson month = sedentaryReport(user, Period::Month, kNow)["reportData"];
        // Hourly categories: ten full days plus 15 hours of today.
        QCOMPARE(int(month.size()), 10 * 24 + 15);
        // Today's 11:00 and 12:00 hours hold 60 minutes and the 15 minutes up to 12:15.
        QCOMPARE(month[10 * 24 + 11]["sedentary"].get<int>(), 60);
        QCOMPARE(month[10 * 24 + 12]["sedentary"].get<int>(), 15);

        const FakeJson year = sedentaryReport(user, Period::Year, kNow)["reportData"];
        QCOMPARE(texts(year, "lable1"), QStringList({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
                                                     "Oct", "Nov", "Dec"}));
        // A month's average day: January's 45 minutes over its 31 days, the
        // 245 minutes of March over the 11 days up to today; none to come.
        QCOMPARE(texts(year, "sedentary"), QStringList({"1", "0", "22", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));

        const FakeJson statistics = sedentaryStatistics(user, periodRange(Period::Today, kNow));
        // Statistics are clipped to today: the interval from the day before counts only its 20
        // minutes after midnight, which makes it the shortest. The total is 20+30+135 = 185
        // minutes, written 03:05.
        QCOMPARE(QString::fromStdString(statistics["sedentaryStatistic"].dump()),
                 QString(R"({"shortest":"00:20","longest":"02:15","total":"03:05","duration":"11 Mar 2026"})"));
        // meta has nine keys here.
        QCOMPARE(statistics["meta"].size(), size_t(9));
        const FakeJson february = sedentaryStatistics(user, *dayRange("2026-02-01 00:00:00", "2026-02-28 00:00:00"));
        // With no interval, each figure is the plain string "0", not "00:00".
        QCOMPARE(QString::fromStdString(february["sedentaryStatistic"].dump()),
                 QString(R"({"shortest":"0","longest":"0","total":"0","duration":"01 Feb - 28 Feb 2026"})"));
        // Two days later no interval touches the day, and the report is empty rather than a row of
        // zeros.
        QCOMPARE(sedentaryReport(user, Period::Today, local(2026, 3, 13, 9))["reportData"].size(), size_t(0));
    }

    // The demo user's history: readings in time order, a minute apart today
    // up to now with a gap and zero readings, ten minutes apart over the week,
    // hourly before; sedentary intervals on most days. Memory stays modest.
    void seededHistory()
    {
        // A plain FakeBackend without HTTP; its data mutex stays held for the whole test.
        FakeBackend fake;
        std::lock_guard lock(fake.dataMutex());
        FakeUser &demo = *fake.findUserById(101);
        QCOMPARE(demo.username, std::string("demo"));
        seedHistory(fake, demo, kNow);
        const std::vector<Sample> samples = samplesOf(demo);
        QCOMPARE(samples.size(), demo.readings.size());
        // An upper bound on how many readings the seeding may create.
        QVERIFY(samples.size() < 15000);
        QVERIFY(std::is_sorted(samples.begin(), samples.end(),
                               [](const Sample &a, const Sample &b) { return a.time < b.time; }));
        // The last sample is no later than now and within two minutes of it.
        QVERIFY(samples.back().time <= kNow && samples.back().time > kNow - 120);
        // The history reaches back at least a year.
        QVERIFY(samples.front().time <= local(2025, 3, 12));

        const FakeJson today = heartRateList(demo, Period::Today, kNow)["heatrate_ListDatewiseList"];
        const QStringList values = texts(today, "heat_rate_reading");
        QCOMPARE(values.size(), 14 * 60 + 37 + 1);
        // Today has some empty minutes, from the gap and zero readings, but fewer than an hour of
        // them.
        QVERIFY(values.count("0") >= 3 && values.count("0") < 60);
        for (const QString &value : values)
            QVERIFY(value == "0" || (value.toInt() >= 45 && value.toInt() <= 130));
        const FakeJson week = spo2List(demo, Period::Week, kNow)["spo2_ListDatewiseList"];
        QVERIFY(texts(week, "spo2_reading").count("0") < 10);
        // The seeded week contains low SpO2 readings that produce a remark, while today's readings
        // produce none.
        QVERIFY(spo2Statistics(demo, periodRange(Period::Week, kNow))["spo2_StatisticsDatewise"]["remark"] != "");
        QCOMPARE(spo2Statistics(demo, periodRange(Period::Today, kNow))["spo2_StatisticsDatewise"]["remark"], "");

        QVERIFY(demo.sedentaryIntervals.size() > 300);
        const FakeJson sedentaryWeek = sedentaryReport(demo, Period::Week, kNow)["reportData"];
        QCOMPARE(sedentaryWeek.size(), size_t(7));
        int busyDays = 0;
        for (const FakeJson &day : sedentaryWeek)
            busyDays += day["sedentary"].get<int>() > 0;
        // At least five of the week's seven days have sedentary time.
        QVERIFY(busyDays >= 5);

        // Seeded once; other users get nothing.
        const size_t count = demo.readings.size();
        // A second call adds nothing, even an hour later.
        seedHistory(fake, demo, kNow + 3600);
        QCOMPARE(demo.readings.size(), count);
        FakeUser &other = *fake.findUserById(102);
        seedHistory(fake, other, kNow);
        // User 102 gets neither readings nor intervals.
        QVERIFY(other.readings.empty() && other.sedentaryIntervals.empty());
    }

    // The demo's day has sedentary time whenever the demo starts: in the
    // small hours and on a weekend morning a session that has just ended.
    void seededToday_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::newRow("Wednesday 02:10") << qint64(local(2026, 3, 11, 2, 10));
        QTest::newRow("Wednesday 08:30") << qint64(local(2026, 3, 11, 8, 30));
        QTest::newRow("Wednesday 14:37") << qint64(kNow);
        QTest::newRow("Saturday 11:00") << qint64(local(2026, 3, 14, 11, 0));
        QTest::newRow("Sunday 23:50") << qint64(local(2026, 3, 15, 23, 50));
    }

    void seededToday()
    {
        QFETCH(qint64, now);
        FakeBackend fake;
        std::lock_guard lock(fake.dataMutex());
        FakeUser &demo = *fake.findUserById(101);
        seedHistory(fake, demo, std::time_t(now));
        const FakeJson today = sedentaryReport(demo, Period::Today, std::time_t(now))["reportData"];
        QVERIFY(!today.empty());
        // At least one of today's minutes has a running sedentary count.
        QVERIFY(std::any_of(today.begin(), today.end(), [](const FakeJson &item) { return item["sedentary"] > 0; }));
        const FakeJson statistics =
            sedentaryStatistics(demo, periodRange(Period::Today, std::time_t(now)))["sedentaryStatistic"];
        // longest is not "0", so at least one interval touches today.
        QVERIFY(statistics["longest"] != "0");
        for (const FakeJson &interval : demo.sedentaryIntervals)
            QVERIFY(*parseUtcDateTime(interval["sedentaryEndDateTime"].get<std::string>()) <= std::time_t(now));
    }

    // Over HTTP, a user without data: empty lists with code 1, statistics
    // with code 0.
    void userWithoutData()
    {
        // This test expects the "unverified" account to hold no data.
        signIn("unverified");
        HeartRateRepository heartRate;
        SP02Repository spo2;
        // Periods are sent as the strings "1" to "4".
        for (const QString period : {"1", "2", "3", "4"}) {
            const auto list = awaitTask(heartRate.getHeartRate(period));
            // Empty lists still answer with code 1 and a present, empty array.
            QCOMPARE(list.meta->code, std::optional<qint64>(1));
            QVERIFY(list.heatrate_ListDatewiseList && list.heatrate_ListDatewiseList->empty());
            const auto spo2List = awaitTask(spo2.getSPO2(period));
            QVERIFY(spo2List.spo2_ListDatewiseList && spo2List.spo2_ListDatewiseList->empty());
            const auto sedentary = awaitTask(heartRate.getSedentary(period));
            QVERIFY(sedentary.reportData && sedentary.reportData->empty());
            const auto statistics = awaitTask(heartRate.getHeartRateStatistic(period));
            // Statistics without data answer with code 0 and leave the record out.
            QCOMPARE(statistics.meta->code, std::optional<qint64>(0));
            QVERIFY(!statistics.heatrate_StatisticsDatewise);
            QCOMPARE(awaitTask(spo2.getSPO2StatisticReport(period)).meta->code, std::optional<qint64>(0));
            QCOMPARE(awaitTask(heartRate.getSedentaryStatisticReport(period)).meta->code, std::optional<qint64>(0));
        }
    }

    // An upload shows in today's list, in the category of its minute, and in
    // the statistics; the "_ai" request answers for the days it names.
    void uploadShowsUp()
    {
        signIn("unverified");
        // Reads the id that signIn just stored.
        const qint64 userId = *awaitTask(LocalStorageService::getUserIdNumber());
        HeartRateRepository heartRate;
        QVERIFY(awaitTask(heartRate.getHeartRate("1")).heatrate_ListDatewiseList->empty());

        // The upload uses the real clock, not kNow, so it lands in the back end's current day.
        const QDateTime now = QDateTime::currentDateTime();
        RequestAddReading reading;
        reading.user_id = userId;
        // reading_date is sent in UTC, while the list labels minutes in local time; that is why
        // the lookup below uses local HH:mm.
        reading.reading_date = now.toUTC().toString("yyyy-MM-ddTHH:mm:ss");
        reading.created_date = reading.reading_date;
        reading.heart_rate = 57;
        reading.spo2 = 93;
        reading.raw_1 = reading.raw_2 = "";
        reading.cnum = reading.fnum = reading.mnum = 0;
        reading.created_by = userId;
        LiveRedingRepository live;
        QCOMPARE(awaitTask(live.insertRedingLiveList(reading)).meta->code, std::optional<qint64>(1));

        const auto list = awaitTask(heartRate.getHeartRate("1"));
        QVERIFY(list.heatrate_ListDatewiseList->size() >= 1);
        const auto minute = now.toString("HH:mm");
        int found = 0;
        for (const auto &item : *list.heatrate_ListDatewiseList)
            if (item.lable1 == minute)
                found = item.heat_rate_reading->get<int>();
        QCOMPARE(found, 57);
        const auto statistics = awaitTask(heartRate.getHeartRateStatistic("1"));
        QCOMPARE(statistics.heatrate_StatisticsDatewise->minhartrate, std::optional<qint64>(57));
        // 57 is below 60, so the upload adds one low reading to the remark.
        QCOMPARE(statistics.heatrate_StatisticsDatewise->remark, std::optional<QString>("1 reading below 60 bpm"));
        // The low list holds that one reading.
        QCOMPARE(awaitTask(heartRate.getHrLawReport("1")).heatrate_ListDatewiseList->size(), size_t(1));

        // Local dates with milliseconds; today to today covers the whole day.
        const QString today = now.toString("yyyy-MM-dd HH:mm:ss.zzz");
        const QString yesterday = now.addDays(-1).toString("yyyy-MM-dd HH:mm:ss.zzz");
        const auto todayOnly = awaitTask(heartRate.getHeartRateStatisticAi("1", today, today));
        QCOMPARE(todayOnly.heatrate_StatisticsDatewise->maxhartrate, std::optional<qint64>(57));
        const auto dayBefore = awaitTask(heartRate.getHeartRateStatisticAi("1", yesterday, yesterday));
        // Yesterday parses as a range but holds no reading, so its maximum is 0.
        QCOMPARE(dayBefore.heatrate_StatisticsDatewise->maxhartrate, std::optional<qint64>(0));
        const auto unreadable = awaitTask(heartRate.getHeartRateStatisticAi("1", "yesterday", today));
        // An unparseable first date gives code 0 and no record, just as dayRange returns no range.
        QCOMPARE(unreadable.meta->code, std::optional<qint64>(0));
        QVERIFY(!unreadable.heatrate_StatisticsDatewise);
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(FakeStatisticsTest)
#include "tst_statistics_fake.moc"
