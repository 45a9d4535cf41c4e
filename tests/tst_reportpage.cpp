// The report page: the value axis of both History charts and both PDF
// pictures as tables from the page's rules; the chart loader (an empty list
// gives the reference lines alone, a bad reading ends it, a 0 is dropped);
// a period change (lists emptied at once, the category interval, six
// requests with the new period, an older answer dropped, a failed answer
// never leaving an older period's figures in view); the journal (month
// navigation and the calendar's own month changes, the selectable days, the
// weeks a month needs, highlight rebuilds, day presses and their popups);
// the texts with rules of their own; the room the History tab gives its
// texts and server text shown as text; and the page's widgets over real
// HTTP against the fake back end, with the router's page for the menu entry.

#include "tst_periodstatistics_support.h"

#include "LoadFailures.h"
#include "ParagraphChecks.h"

#include "global/Clock.h"
#include "pages/PageRouter.h"
#include "pages/readingdesktop/report/JournalCalendar.h"
#include "pages/readingdesktop/report/JournalDayPopup.h"
#include "pages/readingdesktop/report/JournalView.h"
#include "pages/readingdesktop/report/LowReadingTable.h"
#include "pages/readingdesktop/report/ReportCharts.h"
#include "pages/readingdesktop/report/ReportHistoryView.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "pages/readingdesktop/report/ReportTexts.h"
#include "widgets/ChartWidget.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/Loading.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

using namespace PeriodTest;
using Kind = ReportCharts::Kind;
using Use = ReportCharts::Use;

Q_DECLARE_METATYPE(ReportCharts::Kind)
Q_DECLARE_METATYPE(ReportCharts::Use)

namespace {

const std::string kHrReport = "/api/reading/heatrate_StatisticsDatewiseReport";
const std::string kSpo2Report = "/api/reading/SPO2_StatisticsDatewiseReport";
const std::string kHrLow = "/api/reading/GetLowResult_Datewise_hr";
const std::string kSpo2Low = "/api/reading/GetLowResult_Datewise_spo2";
const std::string kHighlights = "/api/reading/getmonthwhise_HighlightData_feeling";
const std::string kJournal = "/api/reading/GetPopupdata";

const std::vector<std::string> &historyPaths()
{
    static const std::vector<std::string> paths = {kHrReport, kSpo2Report, kHrList, kSpo2List, kHrLow, kSpo2Low};
    return paths;
}

bool waitIdle(const ReportPageState &state, int timeoutMs = 15000)
{
    return waitFor([&state] { return !state.isLoading(); }, timeoutMs);
}

FakeJson highlight(const std::string &created, const std::string &lable1, const std::string &lable2)
{
    return FakeJson{{"spo2_reading", 95}, {"created_date", created}, {"lable", lable1},
                    {"lable1", lable1},   {"lable2", lable2},       {"type", 1}};
}

FakeJson highlights(int code, const FakeJson &items)
{
    return FakeJson{{"dateHighlight", items}, {"meta", meta(code)}};
}

FakeJson journalAnswer(const FakeJson &feeling, int hrMin, int spo2Min)
{
    FakeJson body{{"heatrate_StatisticsDatewise",
                   {{"maxhartrate", 90}, {"minhartrate", hrMin}, {"avghartrate", 70}, {"duration", nullptr}, {"remark", nullptr}}},
                  {"spo2_StatisticsDatewise",
                   {{"maxspo2", 99}, {"minspo2", spo2Min}, {"avgspo2", 96}, {"duration", nullptr}, {"remark", nullptr}}}};
    if (!feeling.is_null())
        body["feelingData"] = feeling;
    FakeJson envelope = meta(1);
    envelope["search"] = nullptr;
    body["meta"] = envelope;
    return body;
}

// A low heart-rate list of one reading.
FakeJson lowHeartRate(int reading, const std::string &time, const std::string &state)
{
    return FakeJson{{"heatrate_ListDatewiseList",
                     FakeJson::array({FakeJson{{"heat_rate_reading", reading}, {"lable", time}, {"lable1", state}}})},
                    {"meta", meta(1)}};
}

QStringList markerTexts(const ReportPageState &state, QDate day)
{
    QStringList texts;
    for (const ReportPageState::Marker &marker : state.highlightEvents().value(day))
        texts.append(marker.lable1 + "|" + marker.lable2);
    return texts;
}

} // namespace

class ReportPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> m_session;
    FakeBackend &backend() { return m_session->backend(); }

    // Fixes the clock at 15 January 2024, 10:00 local time.
    static void fixClock() { Clock::setSource([] { return QDateTime(QDate(2024, 1, 15), QTime(10, 0)); }); }

private slots:
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup()
    {
        m_session.reset();
        Clock::setSource(nullptr);
    }

    // ---- Value axis ----

    void valueRange_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Use>("use");
        QTest::addColumn<bool>("hasPoints");
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");

        for (Use use : {Use::History, Use::Picture}) {
            const char *u = use == Use::History ? "History" : "picture";
            QTest::addRow("%s heart rate 62 / 85: 100 bpm out of view", u)
                << Kind::HeartRate << use << true << "62" << "85" << 50.0 << 95.0;
            QTest::addRow("%s heart rate 115: p odd", u) << Kind::HeartRate << use << true << "115" << "150" << 90.0
                                                         << 160.0;
            QTest::addRow("%s heart rate without lowest", u) << Kind::HeartRate << use << true << "" << "" << 50.0
                                                             << 110.0;
            QTest::addRow("%s heart rate without points", u) << Kind::HeartRate << use << false << "62" << "85"
                                                             << 60.0 << 110.0;
            QTest::addRow("%s SpO2 95 / 99", u) << Kind::Spo2 << use << true << "95" << "99" << 80.0 << 110.0;
            QTest::addRow("%s SpO2 93", u) << Kind::Spo2 << use << true << "93" << "100" << 80.0 << 110.0;
            QTest::addRow("%s SpO2 88: p odd", u) << Kind::Spo2 << use << true << "88" << "99" << 60.0 << 110.0;
            QTest::addRow("%s SpO2 85", u) << Kind::Spo2 << use << true << "85" << "97" << 60.0 << 110.0;
            QTest::addRow("%s SpO2 highest above 100", u) << Kind::Spo2 << use << true << "95" << "104" << 80.0
                                                          << 114.0;
            QTest::addRow("%s SpO2 without points", u) << Kind::Spo2 << use << false << "" << "" << 60.0 << 110.0;
            // An absent statistic counts as none, never as a number.
            QTest::addRow("%s heart rate lowest null", u) << Kind::HeartRate << use << true << "null" << "90" << 50.0
                                                          << 110.0;
            QTest::addRow("%s heart rate highest null", u) << Kind::HeartRate << use << true << "62" << "null"
                                                           << 50.0 << 110.0;
        }
        QTest::newRow("History SpO2 without lowest: 80") << Kind::Spo2 << Use::History << true << "" << "" << 80.0
                                                         << 110.0;
        QTest::newRow("picture SpO2 without lowest: 50") << Kind::Spo2 << Use::Picture << true << "" << "" << 50.0
                                                         << 110.0;
    }

    void valueRange()
    {
        QFETCH(Kind, kind);
        QFETCH(Use, use);
        QFETCH(bool, hasPoints);
        QFETCH(QString, lowest);
        QFETCH(QString, highest);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        const ReportCharts::Range range = ReportCharts::valueRange(kind, use, hasPoints, lowest, highest);
        QCOMPARE(range.minimum, minimum);
        QCOMPARE(range.maximum, maximum);
    }

    // Only the reference values are labelled: the History tab's SpO2 chart
    // at its lower line (90), the printed SpO2 picture at 60 and 100.
    void axisLabels()
    {
        const QList<reportpage::ChartDataWeek> readings = {{"a", "9:00", 72}, {"b", "9:01", 0}, {"c", "9:02", 88}};
        const QList<reportpage::ChartDataWeek> upper = {{"a", "9:00", 100}, {"b", "9:01", 100}, {"c", "9:02", 100}};
        const QList<reportpage::ChartDataWeek> lower = {{"a", "9:00", 60}, {"b", "9:01", 60}, {"c", "9:02", 60}};
        for (Use use : {Use::History, Use::Picture}) {
            ChartWidget hr(ReportCharts::chartSpec(Kind::HeartRate, use, {readings, upper, lower}, 60, "", ""));
            QStringList texts;
            for (const ChartValueLabel &label : hr.valueLabels())
                texts.append(label.text);
            QCOMPARE(texts, QStringList({"60 bpm", "100 bpm"}));
            ChartWidget spo2(ReportCharts::chartSpec(Kind::Spo2, use, {readings, upper, lower}, 60, "", ""));
            texts.clear();
            for (const ChartValueLabel &label : spo2.valueLabels())
                texts.append(label.text);
            QCOMPARE(texts, use == Use::History ? QStringList({"90 %", "100 %"}) : QStringList({"60 %", "100 %"}));
            QCOMPARE(spo2.valueRange().minimum, use == Use::History ? 80.0 : 50.0);
        }
        // A reading of 0 is an empty point, dropped; the reference lines keep its category.
        const ChartSpec spec = ReportCharts::chartSpec(Kind::HeartRate, Use::History, {readings, upper, lower}, 24,
                                                       "", "");
        QCOMPARE(spec.series.at(0).points.at(1).value, std::nullopt);
        QCOMPARE(spec.series.at(0).emptyPointMode, ChartEmptyPointMode::Drop);
        QCOMPARE(ChartRules::categories(spec.series), QStringList({"a", "b", "c"}));
        QCOMPARE(spec.categoryAxis.labelInterval, 24);
        QVERIFY(!spec.categoryAxis.labelsVisible);
        // The tooltip: the second label over the value as a real number.
        QCOMPARE(spec.series.at(0).tooltipText(spec.series.at(0).points.at(0), 0), (ChartTooltipText{"9:00", "72.0"}));
    }

    // ---- Chart loader ----

    // Code 1 and an empty list: no readings, both reference lines over the
    // 24 categories "0".."23"; the heart-rate axis then runs 60 to 110.
    void emptyListGivesReferenceLinesAlone()
    {
        backend().setOverride("GET", kHrList, answer(readings(Page::HeartRate, 1, {})));
        backend().setOverride("GET", kSpo2List, answer(readings(Page::Spo2, 1, {})));
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QVERIFY(state.hrChartData().isEmpty());
        QCOMPARE(state.hrLine100().size(), 24);
        QCOMPARE(state.hrLine60().size(), 24);
        QCOMPARE(state.hrLine100().first(), (reportpage::ChartDataWeek{"0", "0", 100}));
        QCOMPARE(state.hrLine60().last(), (reportpage::ChartDataWeek{"23", "23", 60}));
        QCOMPARE(state.spo2Line90().last().y, 90.0);
        const ReportCharts::Range range =
            ReportCharts::valueRange(Kind::HeartRate, Use::History, false, state.hrMin(), state.hrMax());
        QCOMPARE(range, (ReportCharts::Range{60, 110}));
    }

    // A reading that is not a number ends the loader there: the readings
    // before it stay, no reference point is made.
    void badReadingEndsTheLoader()
    {
        backend().setOverride("GET", kHrList,
                              answer(readings(Page::HeartRate, 1,
                                              {{72, "09:00", "a"}, {"73.5", "09:01", "b"}, {"x", "09:02", "c"},
                                               {74, "09:03", "d"}})));
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QCOMPARE(state.hrChartData().size(), 2);
        QCOMPARE(state.hrChartData().at(1).y, 73.5);
        QVERIFY(state.hrLine100().isEmpty());
        QVERIFY(state.hrLine60().isEmpty());
    }

    // ---- Period change ----

    void periodChange_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<double>("interval");
        QTest::newRow("Today") << 1 << 60.0;
        QTest::newRow("Week") << 2 << 24.0;
        QTest::newRow("Month") << 3 << 24.0;
        QTest::newRow("Year") << 4 << 31.0;
    }

    // A pick empties the six chart lists at once, sets the interval and asks
    // the six requests again with the period as reportType (also for the
    // period already selected).
    void periodChange()
    {
        QFETCH(int, period);
        QFETCH(double, interval);
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QVERIFY(!state.hrChartData().isEmpty());
        QVERIFY(!state.spo2Line90().isEmpty());
        backend().clearRequests();

        state.onPeriodPicked(period);
        QCOMPARE(state.selectedItem(), period);
        QCOMPARE(state.chartInterval(), interval);
        for (const auto *list : {&state.hrChartData(), &state.hrLine100(), &state.hrLine60(), &state.spo2ChartData(),
                                 &state.spo2Line100(), &state.spo2Line90()})
            QVERIFY(list->isEmpty());
        QVERIFY(waitIdle(state));
        for (const std::string &path : historyPaths())
            QCOMPARE(reportTypes(backend().requestsTo(path)), QStringList{QString::number(period)});
        QVERIFY(!state.hrChartData().isEmpty());
        QCOMPARE(state.shownHeartRate().period, period);
        QCOMPARE(state.hrLowPeriod(), period);
    }

    // An answer for Today that comes after Week was picked never lands: not
    // its figures, not its points, not its low readings.
    void olderAnswerDropped()
    {
        const FakeOverride slow{200, statistics(Page::HeartRate, 1, 11, 12, 13, "old day").dump(), "application/json",
                                700};
        backend().queueOverride("GET", kHrReport, slow);
        FakeOverride slowList = answer(readings(Page::HeartRate, 1, {{55, "old", "old"}}));
        slowList.delayMs = 700;
        backend().queueOverride("GET", kHrList, slowList);
        ReportPageState state;
        QVERIFY(waitFor([&] { return backend().requestsTo(kHrList).size() == 1; }));
        state.onPeriodPicked(2);
        QVERIFY(waitIdle(state));
        QCOMPARE(backend().requestsTo(kHrReport).size(), std::size_t(2));
        QVERIFY(state.hrMin() != "11");
        QCOMPARE(state.heartRate().period, 2);
        QVERIFY(!state.hrChartData().isEmpty());
        for (const auto &point : state.hrChartData())
            QVERIFY(point.x != "old");
    }

    // A failed statistics answer after a period change leaves the older
    // figures in the fields, but they are not shown beside the new charts.
    void failedAnswerShowsNoOlderFigures()
    {
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QVERIFY(!state.shownHeartRate().min.isEmpty());
        backend().setOverride("GET", kHrReport, answer(envelopeOnly(0)));
        backend().setOverride("GET", kHrLow, FakeOverride{500, "{}"});
        state.onPeriodPicked(3);
        QVERIFY(waitIdle(state));
        QCOMPARE(state.heartRate().period, 1); // kept, as it came
        QCOMPARE(state.shownHeartRate(), ReportPageState::Figures{});
        QVERIFY(state.shownHrLowList().empty());
        QVERIFY(!state.hrChartData().isEmpty()); // the new period's chart
        QCOMPARE(state.shownSpo2().period, 3);
    }

    // ---- Journal ----

    void monthNavigation_data()
    {
        QTest::addColumn<int>("presses"); // negative: left arrow
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastRequest"); // month and year of the last press's highlight request
        QTest::newRow("back into the year before") << -1 << "Dec 2023" << "12 2023";
        QTest::newRow("on to February") << 1 << "Feb 2024" << "2 2024";
        QTest::newRow("on into the next year") << 12 << "Jan 2025" << "1 2025";
        QTest::newRow("past the last month: stays, still asks") << 13 << "Jan 2025" << "2 2025";
        QTest::newRow("back to the first month") << -12 << "Jan 2023" << "1 2023";
        QTest::newRow("before the first month: stays, still asks") << -13 << "Jan 2023" << "12 2022";
    }

    void monthNavigation()
    {
        QFETCH(int, presses);
        QFETCH(QString, title);
        QFETCH(QString, lastRequest);
        fixClock();
        ReportPageState state;
        QCOMPARE(state.monthTitle(), QString("Jan 2024"));
        QVERIFY(waitIdle(state));
        for (int i = 0; i < std::abs(presses); ++i)
            presses < 0 ? state.onPreviousMonth() : state.onNextMonth();
        QCOMPARE(state.monthTitle(), title);
        QVERIFY(waitIdle(state));
        const auto requests = backend().requestsTo(kHighlights);
        QCOMPARE(int(requests.size()), 1 + std::abs(presses));
        // Requests run side by side: the server may log them in another order.
        QStringList asked;
        for (const RecordedRequest &request : requests)
            asked.append(param(request, "month") + " " + param(request, "year"));
        QVERIFY2(asked.contains(lastRequest), qPrintable(asked.join(", ")));
        // The calendar's own month change (the wheel, a day of the month
        // before or after) is followed, and loads that month's markers.
        backend().clearRequests();
        state.onCalendarMonthChanged(2024, 6);
        QCOMPARE(state.monthTitle(), QString("Jun 2024"));
        QVERIFY(waitIdle(state));
        const auto followed = backend().requestsTo(kHighlights);
        QCOMPARE(followed.size(), std::size_t(1));
        QCOMPARE(param(followed.front(), "month") + " " + param(followed.front(), "year"), QString("6 2024"));
    }

    // The days that can be pressed: a day counts by its midnight, within
    // 31,104,000 s (360 days) of the moment the page opened.
    void selectableDays_data()
    {
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("selectable");
        const QDateTime morning(QDate(2024, 1, 15), QTime(10, 0));
        const QDateTime midnight(QDate(2024, 1, 15), QTime(0, 0));
        QTest::newRow("opened 10:00: 360 days back, midnight before the limit") << morning << QDate(2023, 1, 20)
                                                                                << false;
        QTest::newRow("opened 10:00: the day after") << morning << QDate(2023, 1, 21) << true;
        QTest::newRow("opened 10:00: 360 days on") << morning << QDate(2025, 1, 9) << true;
        QTest::newRow("opened 10:00: 361 days on") << morning << QDate(2025, 1, 10) << false;
        QTest::newRow("opened at midnight: 360 days back, on the limit") << midnight << QDate(2023, 1, 20) << true;
        QTest::newRow("opened at midnight: 361 days back") << midnight << QDate(2023, 1, 19) << false;
        QTest::newRow("opened at midnight: 360 days on") << midnight << QDate(2025, 1, 9) << true;
    }

    void selectableDays()
    {
        QFETCH(QDateTime, opened);
        QFETCH(QDate, day);
        QFETCH(bool, selectable);
        Clock::setSource([opened] { return opened; });
        ReportPageState state;
        QCOMPARE(state.isSelectable(day), selectable);
        // The calendar's range and a press agree with it.
        const QDate first = state.firstSelectableDay();
        QVERIFY(state.isSelectable(first));
        QVERIFY(!state.isSelectable(first.addDays(-1)));
        JournalCalendar calendar(state);
        QCOMPARE(calendar.minimumDate(), first);
        QCOMPARE(calendar.maximumDate(), state.lastSelectableDay());
        QVERIFY(waitIdle(state));
        backend().clearRequests();
        state.onDayPressed(day);
        QVERIFY(waitIdle(state));
        QCOMPARE(backend().requestsTo(kJournal).size(), std::size_t(selectable ? 1 : 0));
    }

    // The grid has as many weeks as the month needs; the days of the month
    // before and after fill only its first and last week.
    void weeksOfTheMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QDate>("firstShown");
        QTest::newRow("February 2026, from a Sunday: four") << 2026 << 2 << 4 << QDate(2026, 2, 1);
        QTest::newRow("January 2025: five") << 2025 << 1 << 5 << QDate(2024, 12, 29);
        QTest::newRow("March 2025: six") << 2025 << 3 << 6 << QDate(2025, 2, 23);
    }

    void weeksOfTheMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, weeks);
        QFETCH(QDate, firstShown);
        Clock::setSource([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
        ReportPageState state;
        JournalCalendar calendar(state);
        state.onCalendarMonthChanged(year, month);
        calendar.redraw();
        QCOMPARE(calendar.monthShown(), month);
        QCOMPARE(calendar.weeksShown(), weeks);
        QCOMPARE(calendar.firstDayShown(), firstShown);
        calendar.resize(900, 450);
        calendar.show();
        QVERIFY(!calendar.cellRect(firstShown).isEmpty());
        QVERIFY(calendar.cellRect(firstShown.addDays(-1)).isEmpty());
        QVERIFY(!calendar.cellRect(firstShown.addDays(7 * weeks - 1)).isEmpty());
        QVERIFY(calendar.cellRect(firstShown.addDays(7 * weeks)).isEmpty());
        QVERIFY(waitIdle(state));
    }

    // A press on a grey day of the next month turns the calendar to that
    // month and loads its markers (and that day's journal).
    void dayOfTheNextMonthLoadsItsMarkers()
    {
        fixClock();
        backend().setOverride("GET", kHighlights,
                              answer(highlights(1, FakeJson::array({highlight("2024-02-07T09:00:00", "Well", "")}))));
        ReportPage page;
        page.resize(1300, 900);
        page.show();
        QVERIFY(!page.journal()); // built when the tab is first shown
        QVERIFY(!page.findChild<JournalCalendar *>());
        page.tabBar()->setCurrentIndex(1);
        QVERIFY(page.journal());
        JournalCalendar *calendar = page.journal()->calendar();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(waitIdle(*page.state()));
        backend().clearRequests();

        const QRect cell = calendar->cellRect(QDate(2024, 2, 1));
        QVERIFY(!cell.isEmpty());
        auto *view = calendar->findChild<QTableView *>();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->viewport()->mapFrom(calendar, cell.center()));
        QTRY_COMPARE(page.state()->monthTitle(), QString("Feb 2024"));
        QTRY_COMPARE(page.journal()->monthLabel()->text(), QString("Feb 2024"));
        QVERIFY(waitIdle(*page.state()));
        const auto requests = backend().requestsTo(kHighlights);
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(param(requests.front(), "month") + " " + param(requests.front(), "year"), QString("2 2024"));
        QCOMPARE(markerTexts(*page.state(), QDate(2024, 2, 7)), QStringList{"Well|"});
        QCOMPARE(param(backend().requestsTo(kJournal).at(0), "date"), QString("02/01/2024 12:00 AM"));
    }

    // The markers of a day fit its cell at the page's width in a 1280 and a
    // 1550 wide window: nothing is drawn in the cell's left margin (a text
    // running past it used to be cut there, "ell" for "Very Well"), and each
    // text is whole or ends with an ellipsis.
    void markersFitTheirCell_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280 x 720") << 1280 - 330;
        QTest::newRow("1550 x 800") << 1550 - 330;
    }

    void markersFitTheirCell()
    {
        QFETCH(int, width);
        fixClock();
        const QDate longMarker(2024, 1, 9);
        const QDate twoMarkers(2024, 1, 10);
        backend().setOverride(
            "GET", kHighlights,
            answer(highlights(1, FakeJson::array({highlight("2024-01-09T09:00:00", "Very Well", "Low SpO2 & HR"),
                                                  highlight("2024-01-10T09:00:00", "Not Well", "Low HR"),
                                                  highlight("2024-01-10T10:00:00", "Very Well", "Low SpO2")}))));
        ReportPage page;
        page.resize(width, 640);
        page.show();
        page.tabBar()->setCurrentIndex(1);
        JournalCalendar *calendar = page.journal()->calendar();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(waitIdle(*page.state()));
        QCOMPARE(markerTexts(*page.state(), longMarker), QStringList{"Very Well|Low SpO2 & HR"});
        auto *view = calendar->findChild<QTableView *>();
        const QImage shot = view->viewport()->grab().toImage();
        const QFontMetricsF metrics(WidgetStyle::inter(11, QFont::Medium));
        for (const QDate day : {longMarker, twoMarkers}) {
            const QRect cell(view->viewport()->mapFrom(calendar, calendar->cellRect(day).topLeft()),
                             calendar->cellRect(day).size());
            // The cell's flat button is 3 pixels in; its markers keep 6 more
            // from its edges. The band of the marker row, in that margin:
            // the button's light fill only.
            const int bandTop = cell.bottom() - 3 - 4 - int(metrics.height());
            for (int x = cell.left() + 4; x < cell.left() + 9; ++x) {
                for (int y = bandTop; y < cell.bottom() - 6; ++y) {
                    const QColor pixel = shot.pixelColor(x * shot.width() / view->viewport()->width(),
                                                         y * shot.height() / view->viewport()->height());
                    QVERIFY2(pixel.lightness() > 200, qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                                                     .arg(day.toString(Qt::ISODate))
                                                                     .arg(x - cell.left())
                                                                     .arg(y - cell.top())
                                                                     .arg(pixel.name())));
                }
            }
            const QList<JournalCalendar::MarkerPiece> pieces =
                JournalCalendar::markerRow(page.state()->highlightEvents().value(day), metrics, cell.left() + 9,
                                           cell.right() - 9, bandTop);
            QVERIFY(!pieces.isEmpty());
            for (const JournalCalendar::MarkerPiece &piece : pieces) {
                QVERIFY(piece.rect.left() >= cell.left() + 9 && piece.rect.right() <= cell.right() - 9 + 0.5);
                if (piece.kind == JournalCalendar::MarkerPiece::Kind::Icon)
                    continue;
                const QStringList whole{"Very Well", "Low SpO2 & HR", "Not Well", "Low HR", "Low SpO2"};
                QVERIFY2(whole.contains(piece.text) || piece.text.endsWith(QChar(0x2026)), qPrintable(piece.text));
            }
        }
        // The feeling of a day with one marker is whole at these widths.
        const QList<JournalCalendar::MarkerPiece> single = JournalCalendar::markerRow(
            page.state()->highlightEvents().value(longMarker), metrics, 0, calendar->cellRect(longMarker).width() - 18, 0);
        QCOMPARE(single.last().text, QString("Very Well"));
    }

    // A successful, non-empty answer replaces the markers (several on one
    // day in order); another code or an empty list keeps them; an item
    // without a readable day ends the rebuild there.
    void highlightRebuild()
    {
        fixClock();
        answerInTurn(backend(), kHighlights,
                     {answer(highlights(1, FakeJson::array({highlight("2024-01-05T09:00:00", "Well", ""),
                                                            highlight("2024-01-05T18:30:00.000Z", "", "Low SpO2"),
                                                            highlight("2024-01-09 07:00:00", "Alright", "Low HR")}))),
                      answer(highlights(0, FakeJson::array({highlight("2024-02-01T09:00:00", "Sick", "")}))),
                      answer(highlights(1, FakeJson::array())),
                      answer(highlights(1, FakeJson::array({highlight("2024-02-02T09:00:00", "Well", ""),
                                                            highlight("yesterday", "Sick", ""),
                                                            highlight("2024-02-04T09:00:00", "Well", "")})))});
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QCOMPARE(markerTexts(state, QDate(2024, 1, 5)), QStringList({"Well|", "|Low SpO2"}));
        QCOMPARE(markerTexts(state, QDate(2024, 1, 9)), QStringList({"Alright|Low HR"}));

        state.onNextMonth(); // code 0
        QVERIFY(waitIdle(state));
        state.onNextMonth(); // empty list
        QVERIFY(waitIdle(state));
        QCOMPARE(state.highlightEvents().size(), 2);

        state.onNextMonth(); // a bad day in the middle
        QVERIFY(waitIdle(state));
        QCOMPARE(state.highlightEvents().keys(), QList<QDate>({QDate(2024, 2, 2)}));
    }

    // The latest arrow press decides the markers, even when an older
    // month's answer comes last.
    void latestHighlightRequestWins()
    {
        fixClock();
        FakeOverride slow = answer(highlights(1, FakeJson::array({highlight("2024-01-05T09:00:00", "Old", "")})));
        slow.delayMs = 600;
        backend().queueOverride("GET", kHighlights, slow);
        backend().setOverride("GET", kHighlights,
                              answer(highlights(1, FakeJson::array({highlight("2024-02-07T09:00:00", "New", "")}))));
        ReportPageState state;
        QVERIFY(waitFor([&] { return backend().requestsTo(kHighlights).size() == 1; }));
        state.onNextMonth();
        QVERIFY(waitIdle(state));
        QCOMPARE(state.highlightEvents().keys(), QList<QDate>({QDate(2024, 2, 7)}));
    }

    // A press asks for the pressed day's journal with its date written
    // "MM/dd/yyyy hh:mm AP" and tells the answer with that day; a press
    // outside the 360 days sends nothing.
    void dayPress()
    {
        fixClock();
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QSignalSpy arrived(&state, &ReportPageState::dayJournalArrived);
        state.onDayPressed(QDate(2023, 3, 14));
        QCOMPARE(state.selectedDate(), QDateTime(QDate(2023, 3, 14), QTime(0, 0)));
        QVERIFY(arrived.wait(10000) || arrived.size() == 1);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).at(1).toDate(), QDate(2023, 3, 14));
        const auto requests = backend().requestsTo(kJournal);
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(param(requests.front(), "date"), QString("03/14/2023 12:00 AM"));
        QVERIFY(QString::fromStdString(requests.front().target).endsWith("&date=03/14/2023%2012:00%20AM"));

        for (const QDate &outside : {QDate(2023, 1, 20), QDate(2025, 1, 10)}) {
            state.onDayPressed(outside);
            QVERIFY(waitIdle(state));
        }
        QCOMPARE(backend().requestsTo(kJournal).size(), std::size_t(1));
        QCOMPARE(state.selectedDate().date(), QDate(2023, 3, 14));
        QVERIFY(state.isSelectable(QDate(2023, 1, 21)));
        QVERIFY(state.isSelectable(QDate(2025, 1, 9)));
    }

    // A day pressed while the answer for an earlier press is on its way:
    // the popup that opens is the later day's, with the later day's journal.
    void pressedDayWins()
    {
        fixClock();
        FakeOverride slow = answer(journalAnswer(FakeJson{{"feeling", "Sick"}}, 40, 80));
        slow.delayMs = 600;
        backend().queueOverride("GET", kJournal, slow);
        backend().setOverride("GET", kJournal, answer(journalAnswer(FakeJson{{"feeling", "Well"}}, 61, 95)));
        ReportPageState state;
        QVERIFY(waitIdle(state));
        QSignalSpy arrived(&state, &ReportPageState::dayJournalArrived);
        state.onDayPressed(QDate(2024, 1, 3));
        QVERIFY(waitFor([&] { return backend().requestsTo(kJournal).size() == 1; }));
        state.onDayPressed(QDate(2024, 1, 4));
        QVERIFY(waitIdle(state));
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).at(1).toDate(), QDate(2024, 1, 4));
        const auto journal = arrived.at(0).at(0).value<ResponseJournal>();
        QCOMPARE(journal.feelingData->feeling, QString("Well"));
    }

    // The popup's cells, from full, zero and missing answers.
    void popupContents()
    {
        const ResponseJournal full = ResponseJournal::fromJson(journalAnswer(
            FakeJson{{"feeling", "Well"}, {"hartrate", "2 readings under 60 bpm"}, {"hartrateRemark", "Lowest 52 bpm"},
                     {"spo2", "N/A"}, {"spo2Remark", nullptr}},
            52, 0));
        JournalDayPopup popup(full, QDate(2023, 3, 14));
        QCOMPARE(popup.titleLabel()->text(), QString("Tuesday 14 March 2023"));
        QCOMPARE(popup.journalValue(0)->text(), QString("Well"));
        QCOMPARE(popup.journalValue(1)->text(), QString("2 readings under 60 bpm"));
        QCOMPARE(popup.journalRemark(1)->text(), QString("Lowest 52 bpm"));
        QCOMPARE(popup.journalValue(2)->text(), QString("N/A"));
        QVERIFY(popup.journalValue(2)->styleSheet().contains("#444C85")); // N/A in indigo
        QVERIFY(!popup.journalRemark(2));
        QCOMPARE(popup.statistic(0, 0)->text(), QString("52 bpm"));
        QCOMPARE(popup.statistic(1, 0)->text(), QString("90 bpm"));
        QCOMPARE(popup.statistic(2, 1)->text(), QString("96 %"));
        QCOMPARE(popup.statistic(0, 1)->text(), QString("-")); // 0

        const ResponseJournal abnormal =
            ResponseJournal::fromJson(journalAnswer(FakeJson{{"spo2", "3 readings under 90 %"}}, 0, 0));
        JournalDayPopup orange(abnormal, QDate(2023, 3, 15));
        QVERIFY(orange.journalValue(2)->styleSheet().contains("#DB7402"));
        QCOMPARE(orange.journalValue(0)->text(), QString("-"));
        QCOMPARE(orange.statistic(0, 0)->text(), QString("-"));

        // Without feelingData and statistics: every cell "-", nothing breaks.
        const ResponseJournal bare = ResponseJournal::fromJson(Json::parse(R"({"meta":{"code":1}})"));
        JournalDayPopup empty(bare, QDate(2023, 3, 16));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(empty.journalValue(row)->text(), QString("-"));
            QCOMPARE(empty.statistic(row, 0)->text(), QString("-"));
            QCOMPARE(empty.statistic(row, 1)->text(), QString("-"));
        }
    }

    // Figures no body and no device can give are no readings: a heart rate
    // outside 30 to 180 bpm and an SpO2 outside 70 to 100 % show "-"; the
    // range's ends are readings.
    void popupDropsImpossibleFigures_data()
    {
        QTest::addColumn<int>("hrMin");
        QTest::addColumn<int>("hrMax");
        QTest::addColumn<int>("spo2Min");
        QTest::addColumn<int>("spo2Max");
        QTest::addColumn<QStringList>("shown"); // HR lowest, HR highest, SpO2 lowest, SpO2 highest
        QTest::newRow("impossible") << 99999 << -40 << -3 << 250 << QStringList{"-", "-", "-", "-"};
        QTest::newRow("just outside") << 29 << 181 << 69 << 101 << QStringList{"-", "-", "-", "-"};
        QTest::newRow("the range's ends")
            << 30 << 180 << 70 << 100 << QStringList{"30 bpm", "180 bpm", "70 %", "100 %"};
    }

    void popupDropsImpossibleFigures()
    {
        QFETCH(int, hrMin);
        QFETCH(int, hrMax);
        QFETCH(int, spo2Min);
        QFETCH(int, spo2Max);
        QFETCH(QStringList, shown);
        FakeJson body = journalAnswer(FakeJson{{"feeling", "Well"}}, hrMin, spo2Min);
        body["heatrate_StatisticsDatewise"]["maxhartrate"] = hrMax;
        body["spo2_StatisticsDatewise"]["maxspo2"] = spo2Max;
        JournalDayPopup popup(ResponseJournal::fromJson(body), QDate(2023, 3, 14));
        QCOMPARE((QStringList{popup.statistic(0, 0)->text(), popup.statistic(1, 0)->text(),
                              popup.statistic(0, 1)->text(), popup.statistic(1, 1)->text()}),
                 shown);
        QCOMPARE(popup.statistic(2, 0)->text(), QString("70 bpm"));
        QCOMPARE(popup.statistic(2, 1)->text(), QString("96 %"));
    }

    // The History tab at the page's width in a 1550 and a 1280 wide window
    // (the side menu takes 330): a remark stays on one line in a column with
    // room, and a table's times fit their column unwrapped.
    void textsGetTheirWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1550 x 800") << 1550 - 330;
        QTest::newRow("1280 x 720") << 1280 - 330;
    }

    void textsGetTheirWidth()
    {
        QFETCH(int, width);
        const std::string remark = "2 readings below 60 bpm, the lowest 52 bpm";
        backend().setOverride("GET", kHrReport,
                              answer(statistics(Page::HeartRate, 1, 52, 90, 70, "08 Dec - 14 Dec 2026", remark)));
        backend().setOverride("GET", kHrLow, answer(lowHeartRate(52, "2026-12-15T06:56:00", "Low")));
        ReportPage page;
        page.resize(width, 640);
        page.show();
        QVERIFY(waitIdle(*page.state()));
        ReportHistoryView *history = page.history();
        QWidget *remarkText = history->remarkLabel(true);
        QTRY_VERIFY(remarkText->isVisible());
        QTRY_VERIFY2(remarkText->height() < 2 * remarkText->fontMetrics().lineSpacing(),
                     qPrintable(QString::number(remarkText->height())));

        LowReadingTable *table = history->heartRateTable();
        QTRY_COMPARE(table->rows().size(), 1);
        const QString time = table->rows().at(0).time;
        QCOMPARE(time, QString("06:56 AM 15 December, 2026"));
        QVERIFY(table->timeColumnWidth() >= QFontMetrics(WidgetStyle::inter(12)).horizontalAdvance(time) + 12);
        QTRY_VERIFY(table->width() >= table->sizeHint().width());
        // No wider than the page: nothing runs off to the right.
        QVERIFY(history->scrollArea()->widget()->width() <= history->scrollArea()->viewport()->width());
    }

    // A table without rows says so once its list has come empty; while a
    // list is on its way it says nothing of readings it does not know of;
    // when its load failed, or was refused, it says that the list could
    // not be loaded (never that there are none), and its retry brings it.
    void emptyTablesSaySo_data()
    {
        QTest::addColumn<QString>("hrLow");   // "one", "none", "no list", "held back", or a failure
        QTest::addColumn<QString>("spo2Low");
        QTest::newRow("no low SpO2 readings") << "one" << "none";
        QTest::newRow("no low heart-rate readings") << "none" << "one";
        QTest::newRow("answers without their lists") << "no list" << "no list";
        QTest::newRow("lists on their way") << "held back" << "held back";
        for (const QString &failure : allLoadFailures()) {
            QTest::addRow("heart rate: %s", qPrintable(failure)) << failure << "one";
            QTest::addRow("SpO2: %s", qPrintable(failure)) << "none" << failure;
        }
    }

    void emptyTablesSaySo()
    {
        QFETCH(QString, hrLow);
        QFETCH(QString, spo2Low);
        const QStringList failures = allLoadFailures();
        const auto serve = [this, &failures](const std::string &path, const QString &how, const char *listKey) {
            if (how == "one" && path == kHrLow) {
                backend().setOverride("GET", path, answer(lowHeartRate(52, "2026-12-15T06:56:00", "Low")));
            } else if (how == "one") {
                backend().setOverride("GET", path,
                                      answer(FakeJson{{listKey, FakeJson::array({FakeJson{{"spo2_reading", 88},
                                                                                         {"created_date", "2026-12-15T06:56:00"},
                                                                                         {"lable1", "Low"}}})},
                                                      {"meta", meta(1)}}));
            } else if (how == "none") {
                backend().setOverride("GET", path, answer(FakeJson{{listKey, FakeJson::array()}, {"meta", meta(1)}}));
            } else if (how == "no list") {
                backend().setOverride("GET", path, answer(FakeJson{{"meta", meta(1)}}));
            } else if (failures.contains(how)) {
                failRoute(backend(), "GET", path, how);
            } else {
                backend().setDelay("GET", path, 60000);
            }
        };
        serve(kHrLow, hrLow, "heatrate_ListDatewiseList");
        serve(kSpo2Low, spo2Low, "spo2_ListDatewise");
        ReportPage page;
        page.resize(1220, 800);
        page.show();
        ReportHistoryView *history = page.history();
        if (hrLow == "held back") {
            QTRY_COMPARE(backend().requestsTo(kSpo2Low).size(), size_t(1));
            QTRY_COMPARE(backend().requestsTo(kHrLow).size(), size_t(1));
            QTest::qWait(300);
        } else {
            QVERIFY(waitIdle(*page.state()));
        }
        QCoreApplication::processEvents();
        for (const bool heartRate : {true, false}) {
            const QString how = heartRate ? hrLow : spo2Low;
            LowReadingTable *table = heartRate ? history->heartRateTable() : history->spo2Table();
            QLabel *empty = history->emptyTableText(heartRate);
            QCOMPARE(empty->text(), QString("No low readings in this period"));
            QCOMPARE(empty->textFormat(), Qt::PlainText);
            const bool known = how == "none" || how == "no list";
            QVERIFY2(empty->isVisible() == known, heartRate ? "heart rate" : "SpO2");
            QCOMPARE(table->isVisible(), how == "one");
            Error *error = history->tableError(heartRate);
            QCOMPARE(error->isVisible(), failures.contains(how));
            QCOMPARE(error->message(), QString("The low readings could not be loaded."));
        }

        // The retry of a table that failed asks for its list again.
        for (const bool heartRate : {true, false}) {
            const QString how = heartRate ? hrLow : spo2Low;
            if (!failures.contains(how))
                continue;
            answerAgain(backend());
            serve(heartRate ? kHrLow : kSpo2Low, "one", heartRate ? "heatrate_ListDatewiseList" : "spo2_ListDatewise");
            history->tableError(heartRate)->retryButton()->click();
            LowReadingTable *table = heartRate ? history->heartRateTable() : history->spo2Table();
            QTRY_VERIFY(table->isVisible());
            QVERIFY(!history->tableError(heartRate)->isVisible());
            QVERIFY(!history->emptyTableText(heartRate)->isVisible());
        }
    }

    // A History column whose statistics or chart could not be loaded says
    // so where its chart stands, with the failure's text (never "-" in its
    // figures nor a blank chart alone); its retry asks for what failed and
    // brings the column back.
    void failedColumnSaysSo_data() { addLoadFailureRows({"heart-rate statistics", "SpO2 chart"}); }

    void failedColumnSaysSo()
    {
        QFETCH(QString, load);
        QFETCH(QString, failure);
        const bool heartRate = load.startsWith("heart");
        const std::string path = heartRate ? kHrReport : kSpo2List;
        failRoute(backend(), "GET", path, failure);
        ReportPage page;
        page.resize(1220, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(waitIdle(*page.state()));
        QCoreApplication::processEvents();
        ReportHistoryView *history = page.history();
        Error *error = history->chartError(heartRate);
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->message(), loadFailureText(failure));
        QVERIFY(!history->chartError(!heartRate)->isVisible());
        QVERIFY(!(heartRate ? history->heartRateChart() : history->spo2Chart())->isVisible());
        if (heartRate)
            for (int which = 0; which < 3; ++which)
                QCOMPARE(history->figureLabel(true, which)->text(), QString());

        answerAgain(backend());
        backend().clearRequests();
        error->retryButton()->click();
        QTRY_VERIFY(!error->isVisible());
        QVERIFY(waitIdle(*page.state()));
        QCOMPARE(backend().requestsTo(path).size(), size_t(1));
        QCOMPARE(backend().requestsTo(heartRate ? kSpo2List : kHrReport).size(), size_t(0));
        QTRY_VERIFY((heartRate ? history->heartRateChart() : history->spo2Chart())->isVisible());
        if (heartRate)
            QVERIFY(!history->figureLabel(true, 0)->text().isEmpty());
    }

    // While a chart's list is on its way its place shows the loading
    // indicator, not an empty chart (the picture of a period without
    // readings); the chart shows once the list has come.
    void waitingChartShowsTheSpinner()
    {
        const FakeOverride list = answer(readings(Page::HeartRate, 1, {{72, "09:00", "x"}}));
        backend().setOverride("GET", kHrList, held(list));
        ReportPage page;
        page.resize(1220, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ReportHistoryView *history = page.history();
        QTRY_VERIFY(history->chartLoading(true)->isVisible());
        QTRY_VERIFY(history->heartRateChart());
        QVERIFY(!history->heartRateChart()->isVisible());
        QVERIFY(!history->chartError(true)->isVisible());

        backend().setOverride("GET", kHrList, list);
        backend().releaseDelayed();
        QVERIFY(waitIdle(*page.state()));
        QTRY_VERIFY(history->heartRateChart()->isVisible());
        QVERIFY(!history->chartLoading(true)->isVisible());
        QVERIFY(history->heartRateChart()->readingCount() > 0);
    }

    // A month whose highlights could not be loaded shows the error view
    // with the failure's text in the calendar's place (never a month
    // without entries); its retry asks for that month again.
    void failedMonthSaysSo_data() { addLoadFailureRows(); }

    void failedMonthSaysSo()
    {
        QFETCH(QString, failure);
        fixClock();
        ReportPage page;
        page.resize(1300, 900);
        page.show();
        page.tabBar()->setCurrentIndex(1);
        JournalView *journal = page.journal();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(waitIdle(*page.state()));
        QVERIFY(!journal->highlightError()->isVisible());

        failRoute(backend(), "GET", kHighlights, failure);
        journal->nextButton()->click();
        QVERIFY(waitIdle(*page.state()));
        QCoreApplication::processEvents();
        QTRY_VERIFY(journal->highlightError()->isVisible());
        QCOMPARE(journal->highlightError()->message(), loadFailureText(failure));
        QVERIFY(!journal->calendar()->isVisible());
        QCOMPARE(journal->monthLabel()->text(), QString("Feb 2024"));

        answerAgain(backend());
        backend().setOverride("GET", kHighlights,
                              answer(highlights(1, FakeJson::array({highlight("2024-02-07T09:00:00", "Well", "")}))));
        backend().clearRequests();
        journal->highlightError()->retryButton()->click();
        QVERIFY(waitIdle(*page.state()));
        QTRY_VERIFY(journal->calendar()->isVisible());
        QVERIFY(!journal->highlightError()->isVisible());
        const auto requests = backend().requestsTo(kHighlights);
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(param(requests.front(), "month") + " " + param(requests.front(), "year"), QString("2 2024"));
        QCOMPARE(markerTexts(*page.state(), QDate(2024, 2, 7)), QStringList{"Well|"});
    }

    // A pressed day whose journal could not be loaded says so in one alert
    // with the failure's text; no popup opens.
    void failedDaySaysSo_data() { addLoadFailureRows(); }

    void failedDaySaysSo()
    {
        QFETCH(QString, failure);
        fixClock();
        ReportPage page;
        page.resize(1300, 900);
        page.show();
        QVERIFY(waitIdle(*page.state()));
        failRoute(backend(), "GET", kJournal, failure);
        QSignalSpy failed(page.state(), &ReportPageState::dayJournalFailed);
        QSignalSpy arrived(page.state(), &ReportPageState::dayJournalArrived);
        page.state()->onDayPressed(QDate(2024, 1, 10));
        QVERIFY(waitIdle(*page.state()));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), loadFailureText(failure));
        QCOMPARE(arrived.size(), 0);
        QVERIFY(!page.dayPopup());
        QTRY_VERIFY(page.findChild<QLabel *>("alertMessage"));
        QCOMPARE(page.findChild<QLabel *>("alertMessage")->text(), loadFailureText(failure));
    }

    // Text from the server is shown as text: markup in a period text, a
    // remark, a state or a day's journal is not read as markup.
    void serverTextStaysText()
    {
        const std::string remark = "<b>4 readings</b> <img src=x>";
        backend().setOverride("GET", kHrReport,
                              answer(statistics(Page::HeartRate, 1, 52, 90, 70, "<i>08 Dec</i>", remark)));
        backend().setOverride("GET", kHrLow, answer(lowHeartRate(52, "2026-12-15T06:56:00", "<u>Low</u>")));
        ReportPage page;
        page.resize(1220, 800);
        page.show();
        QVERIFY(waitIdle(*page.state()));
        ReportHistoryView *history = page.history();
        QTRY_COMPARE(history->remarkLabel(true)->text(), QString::fromStdString(remark));
        QCOMPARE(history->durationLabel(true)->text(), QString("<i>08 Dec</i>"));
        QCOMPARE(history->durationLabel(true)->textFormat(), Qt::PlainText);
        QTRY_COMPARE(history->heartRateTable()->rows().size(), 1);
        QCOMPARE(history->heartRateTable()->rows().at(0).state, QString("<u>Low</u>"));

        const ResponseJournal journal = ResponseJournal::fromJson(
            journalAnswer(FakeJson{{"feeling", "<h1>Sick</h1>"}, {"hartrate", "<img src=x>"}}, 52, 90));
        JournalDayPopup popup(journal, QDate(2024, 1, 4));
        for (int row : {0, 1}) {
            QCOMPARE(popup.journalValue(row)->textFormat(), Qt::PlainText);
            QVERIFY(popup.journalValue(row)->text().startsWith('<'));
        }
    }

    // ---- Texts ----

    void lowReadingTime_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an afternoon reading carries PM") << QVariant("2022-05-24T14:05:00") << "02:05 PM 24 May, 2022";
        QTest::newRow("a night reading carries AM") << QVariant("2022-05-24T02:05:00") << "02:05 AM 24 May, 2022";
        QTest::newRow("fraction and zone mark ignored, no shift")
            << QVariant("2022-05-24T23:59:59.123Z") << "11:59 PM 24 May, 2022";
        QTest::newRow("blank for the T") << QVariant("2022-12-01 00:30:00") << "12:30 AM 01 December, 2022";
        QTest::newRow("not a date-time: as it stands") << QVariant("yesterday") << "yesterday";
        QTest::newRow("absent") << QVariant() << "-";
    }

    void lowReadingTime()
    {
        QFETCH(QVariant, text);
        QFETCH(QString, shown);
        const std::optional<QString> value = text.isValid() ? std::optional(text.toString()) : std::nullopt;
        QCOMPARE(ReportTexts::lowReadingTime(value), shown);
    }

    void otherTexts()
    {
        QCOMPARE(ReportTexts::dayRequestText(QDate(2023, 3, 14)), QString("03/14/2023 12:00 AM"));
        QCOMPARE(ReportTexts::monthTitle(QDate(2023, 3, 1)), QString("Mar 2023"));
        QCOMPARE(ReportTexts::roleLine(QString("UlvoCarer"), QString("Grade II")), QString("AI assistant"));
        QCOMPARE(ReportTexts::roleLine(QString("demo"), QString("Grade II")),
                 QString("Patient - ") + QChar(0x2068) + "Grade II" + QChar(0x2069));
        QCOMPARE(ReportTexts::roleLine(QString("demo"), std::nullopt), QString("Patient - -"));
        QCOMPARE(ReportTexts::figure("null"), QString("-"));
        QCOMPARE(ReportTexts::figure("72"), QString("72"));
        QCOMPARE(ReportTexts::figure(""), QString());
        QCOMPARE(ReportTexts::fileNamePart(" A/B: \"C\"*?<>|\\ "), QString("A_B_ _C_______"));
        QCOMPARE(ReportTexts::fileNamePart(QString::fromUtf8("Alex\u202Efdp.exe \u2067x\u2069\u200F")),
                 QString("Alexfdp.exe x"));
        QCOMPARE(ReportTexts::withPdfExtension("/home/a/report"), QString("/home/a/report.pdf"));
        QCOMPARE(ReportTexts::withPdfExtension("/home/a/report.PDF"), QString("/home/a/report.PDF"));
        QCOMPARE(ReportTexts::withPdfExtension("/home/a.pdf.d/report"), QString("/home/a.pdf.d/report.pdf"));
        QCOMPARE(ReportTexts::withPdfExtension("/home/a/report.pdf.bak"), QString("/home/a/report.pdf.bak.pdf"));
    }

    // ---- The page ----

    // The router's page for "Report"; before any answer the figures are
    // empty, the tables blank spaces, the selector shows "Today"; after the
    // answers the page shows the demo user's data, and a period pick
    // through the selector reloads.
    void pageWidgets()
    {
        std::unique_ptr<QWidget> widget(PageRouter::createPage(PageKind::Report));
        auto *page = qobject_cast<ReportPage *>(widget.get());
        QVERIFY(page);
        page->resize(1300, 900);
        page->show();
        ReportHistoryView *history = page->history();
        // The charts take their places after the page's first frame.
        QVERIFY(!history->heartRateChart());
        QVERIFY(!history->spo2Chart());
        QCOMPARE(history->figureLabel(true, 0)->text(), QString());
        QVERIFY(!history->remarkLabel(true)->isVisible());
        QVERIFY(!history->heartRateTable()->isVisible());
        QCOMPARE(history->periodSelector()->selectedIndex(), -1);
        QCOMPARE(page->tabBar()->tabText(0), QString("History"));
        QCOMPARE(page->tabBar()->tabText(1), QString("Journal"));
        QVERIFY(page->disclaimer()->text().startsWith(
            "Disclaimer: Important Notice Regarding Usage of the Report page. \n \n The Report page"));
        QVERIFY(page->disclaimer()->textInteractionFlags() & Qt::TextSelectableByMouse);
        checkParagraphKeepsItsHints(page->disclaimer());
        if (QTest::currentTestFailed())
            return;

        QVERIFY(waitIdle(*page->state()));
        QTRY_VERIFY(!history->figureLabel(true, 0)->text().isEmpty());
        QVERIFY(history->heartRateChart() && history->spo2Chart());
        QCOMPARE(history->heartRateChart()->objectName(), QString("heartRateChart"));
        QTRY_VERIFY(!history->heartRateChart()->spec().series.at(0).points.isEmpty());
        QCOMPARE(history->heartRateChart()->valueRange().minimum,
                 ReportCharts::valueRange(Kind::HeartRate, Use::History, true, page->state()->hrMin(),
                                          page->state()->hrMax())
                     .minimum);
        QCOMPARE(history->exportButton()->text(), QString("Export as PDF"));

        backend().clearRequests();
        history->periodSelector()->toggleDropdown();
        QTRY_VERIFY(history->periodSelector()->overlay());
        page->state()->onPeriodPicked(4);
        QVERIFY(waitIdle(*page->state()));
        QCOMPARE(reportTypes(backend().requestsTo(kHrReport)), QStringList{"4"});

        // The journal tab: the month title and the calendar's month.
        page->tabBar()->setCurrentIndex(1);
        QTRY_COMPARE(page->journal()->monthLabel()->text(), page->state()->monthTitle());
        QCOMPARE(page->journal()->calendar()->monthShown(), page->state()->currentMonth().date().month());

        // A day's journal opens over the page, not over the whole window.
        const ResponseJournal journal = ResponseJournal::fromJson(journalAnswer(FakeJson{{"feeling", "Well"}}, 60, 95));
        page->openDialog(journal, QDate(2024, 1, 4));
        QVERIFY(page->dayPopup());
        QCOMPARE(page->dayPopup()->parentWidget(), page);
        QCOMPARE(page->dayPopup()->geometry(), page->rect());
        page->dayPopup()->dismiss();
        QTRY_VERIFY(!page->dayPopup());
    }
};

QTEST_MAIN(ReportPageTest)
#include "tst_reportpage.moc"
