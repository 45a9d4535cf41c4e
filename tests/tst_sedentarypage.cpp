// The sedentary-time page: its rules as tables (the "HH hrs, MM min" text,
// the hours of a Longest text, the value axis's interval and labels); its
// two loaders over real HTTP against the fake back end (texts and "-",
// answers with another code, passes that stop, gaps and dropped points,
// overlapping passes with late answers, answers after the page has gone);
// the page's widgets and charts; the info dialog with its texts and link;
// and the router's page for the menu entry.

#include "FakeUrlLauncher.h"
#include "WidgetChecks.h"
#include "tst_periodstatistics_support.h"

#include "LoadFailures.h"

#include "global/Settings.h"
#include "pages/PageRouter.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"
#include "pages/readingdesktop/heartrate/StatisticsTile.h"
#include "pages/readingdesktop/sedentary/SedentaryCharts.h"
#include "pages/readingdesktop/sedentary/SedentaryInfoCard.h"
#include "pages/readingdesktop/sedentary/SedentaryPage.h"
#include "pages/readingdesktop/sedentary/SedentaryPageState.h"
#include "widgets/AppStyle.h"
#include "widgets/ChartRules.h"
#include "widgets/ChartWidget.h"
#include "widgets/Error.h"
#include "widgets/OverlayDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace PeriodTest;
using sedentarypage::ChartDataWeek;
using sedentarypage::ChartDataWeek1;

namespace {

const std::string kStatistics = "/api/reading/sedentary_StatisticsDatewiseReport";
const std::string kList = "/api/reading/sedentary_Report";

// A key left out of an answer.
const FakeJson kAbsent = FakeJson(FakeJson::value_t::discarded);

void put(FakeJson &object, const char *key, const FakeJson &value)
{
    if (!value.is_discarded())
        object[key] = value;
}

FakeJson statisticsAnswer(int code, const FakeJson &shortest, const FakeJson &longest, const FakeJson &total,
                          const FakeJson &duration = "14 Dec 2026")
{
    FakeJson record = FakeJson::object();
    put(record, "shortest", shortest);
    put(record, "longest", longest);
    put(record, "total", total);
    put(record, "duration", duration);
    return FakeJson{{"sedentaryStatistic", record}, {"meta", meta(code)}};
}

struct Item
{
    FakeJson sedentary;
    FakeJson lable1;
    FakeJson lable;
};

FakeJson listAnswer(int code, const std::vector<Item> &items)
{
    FakeJson list = FakeJson::array();
    for (const Item &item : items) {
        FakeJson entry = FakeJson::object();
        put(entry, "sedentary", item.sedentary);
        put(entry, "lable1", item.lable1);
        put(entry, "lable", item.lable);
        list.push_back(entry);
    }
    return FakeJson{{"reportData", list}, {"meta", meta(code)}};
}

FakeOverride delayed(FakeOverride answer, int delayMs)
{
    answer.delayMs = delayMs;
    return answer;
}

QStringList tileTexts(PeriodStatisticsView *view, int tab)
{
    return {view->tile(tab, 0)->valueText(), view->tile(tab, 1)->valueText(), view->tile(tab, 2)->valueText()};
}

// The document of a label's rich text.
std::unique_ptr<QTextDocument> documentOf(const QLabel *label)
{
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(label->text());
    return document;
}

QString plainText(const QTextDocument &document)
{
    return document.toPlainText().replace(QChar::LineSeparator, u'\n');
}

// The runs of a document that satisfy `test`, as texts.
QStringList fragments(const QTextDocument &document, const std::function<bool(const QTextCharFormat &)> &test)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && test(fragment.charFormat()))
                texts.append(fragment.text().replace(QChar::LineSeparator, u'\n'));
        }
    }
    return texts;
}

} // namespace

class SedentaryPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> m_session;
    std::shared_ptr<FakeUrlLauncher> m_launcher;
    FakeBackend &backend() { return m_session->backend(); }

    // A page without readings, alone in `window`, shown.
    SedentaryPage *showEmptyPage(QWidget &window)
    {
        backend().setOverride("GET", kStatistics, answer(statisticsAnswer(0, "", "", "")));
        backend().setOverride("GET", kList, answer(listAnswer(0, {})));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new SedentaryPage;
        layout->addWidget(page);
        window.resize(1550, 800);
        window.show();
        return page;
    }

private slots:
    void initTestCase() { m_launcher = FakeUrlLauncher::installed(); }

    void init()
    {
        m_session = std::make_unique<Session>();
        m_launcher->reset();
    }

    void cleanup()
    {
        m_session.reset();
    }

    void intToTimeLeft_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "00 hrs, 00 min";
        QTest::newRow("59") << qint64(59) << "00 hrs, 59 min";
        QTest::newRow("60") << qint64(60) << "01 hrs, 00 min";
        QTest::newRow("75") << qint64(75) << "01 hrs, 15 min";
        QTest::newRow("1439") << qint64(1439) << "23 hrs, 59 min";
        QTest::newRow("6000: three digits") << qint64(6000) << "100 hrs, 00 min";
    }

    void intToTimeLeft()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(SedentaryPageState::intToTimeLeft(minutes), text);
    }

    void axisLabel_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0 hr";
        QTest::newRow("30") << 30.0 << "0.5 hr";
        QTest::newRow("60") << 60.0 << "1 hr";
        QTest::newRow("600") << 600.0 << "10 hr";
        QTest::newRow("630") << 630.0 << "10.5 hr";
        QTest::newRow("1200") << 1200.0 << "20 hr";
        QTest::newRow("90.8: whole minutes") << 90.8 << "1.5 hr";
    }

    void axisLabel()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SedentaryCharts::axisLabel(value), text);
    }

    void longestHours_data()
    {
        QTest::addColumn<QString>("longest");
        QTest::addColumn<int>("hours"); // -1: not a whole number
        QTest::newRow("3:25") << "3:25" << 3;
        QTest::newRow("12:05") << "12:05" << 12;
        QTest::newRow("7: no colon") << "7" << 7;
        QTest::newRow("03:25: a leading zero") << "03:25" << 3;
        QTest::newRow("blanks around the hours") << " 4 :10" << 4;
        QTest::newRow("the first colon counts") << "1:2:3" << 1;
        QTest::newRow("x:10") << "x:10" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("2.5:00") << "2.5:00" << -1;
    }

    void longestHours()
    {
        QFETCH(QString, longest);
        QFETCH(int, hours);
        const std::optional<qint64> parsed = SedentaryPageState::longestHoursOf(longest);
        QCOMPARE(parsed, hours < 0 ? std::nullopt : std::optional<qint64>(hours));
    }

    // The value axis's interval in minutes from a Longest text: Day without
    // an upper limit, the others at most 240.
    void valueInterval_data()
    {
        QTest::addColumn<QString>("longest");
        QTest::addColumn<double>("day");
        QTest::addColumn<double>("others");
        QTest::newRow("0:40") << "0:40" << 30.0 << 30.0;
        QTest::newRow("1:00") << "1:00" << 60.0 << 60.0;
        QTest::newRow("3:10") << "3:10" << 180.0 << 180.0;
        QTest::newRow("4:59") << "4:59" << 240.0 << 240.0;
        QTest::newRow("5:00") << "5:00" << 300.0 << 240.0;
        QTest::newRow("7:05") << "7:05" << 420.0 << 240.0;
        QTest::newRow("26:00") << "26:00" << 1560.0 << 240.0;
        QTest::newRow("-2:00: no negative interval") << "-2:00" << 30.0 << 30.0;
    }

    void valueInterval()
    {
        QFETCH(QString, longest);
        QFETCH(double, day);
        QFETCH(double, others);
        const qint64 hours = SedentaryPageState::longestHoursOf(longest).value();
        QCOMPARE(SedentaryCharts::valueInterval(1, hours), day);
        for (int period = 2; period <= 4; ++period)
            QCOMPARE(SedentaryCharts::valueInterval(period, hours), others);
    }

    // Each tab shows the figures of its own answer, whichever tab is
    // selected; "0", null and an absent value show "-"; before the first
    // answer the values are empty.
    void statisticsShown()
    {
        answerInTurn(backend(), kStatistics,
                     {delayed(answer(statisticsAnswer(1, "0", "3:25", "05:10", "14 Dec 2026")), 300),
                      answer(statisticsAnswer(1, nullptr, "12:05", "31:40", "08 Dec - 14 Dec 2026")),
                      answer(statisticsAnswer(1, "00:03", kAbsent, "0", nullptr)),
                      answer(statisticsAnswer(1, "00:04", "7", "1523:40", "01 Jan - 14 Dec 2026"))});
        backend().setOverride("GET", kList, answer(listAnswer(1, {})));
        SedentaryPage page;
        PeriodStatisticsView *view = page.view();
        view->setCurrentTab(2);
        for (int tab = 0; tab < 4; ++tab) {
            view->setCurrentTab(tab);
            QCOMPARE(tileTexts(view, tab), (QStringList{"", "", ""}));
            QCOMPARE(view->durationLabel(tab)->text(), QString());
        }

        QVERIFY(waitIdle(*page.state()));
        QVERIFY(waitFor([view] { return view->tile(3, 2)->valueText() == QLatin1String("1523:40"); }));
        QCOMPARE(reportTypes(backend().requestsTo(kStatistics)), (QStringList{"1", "2", "3", "4"}));
        const SedentaryPageState &state = *page.state();
        QCOMPARE(state.dayShortest(), QStringLiteral("0"));
        QCOMPARE(tileTexts(view, 0), (QStringList{"-", "3:25", "05:10"}));
        QCOMPARE(view->durationLabel(0)->text(), QStringLiteral("14 Dec 2026"));
        QCOMPARE(state.weekShortest(), QStringLiteral("-"));
        QCOMPARE(tileTexts(view, 1), (QStringList{"-", "12:05", "31:40"}));
        QCOMPARE(view->durationLabel(1)->text(), QStringLiteral("08 Dec - 14 Dec 2026"));
        QCOMPARE(tileTexts(view, 2), (QStringList{"00:03", "-", "-"}));
        QCOMPARE(view->durationLabel(2)->text(), QStringLiteral("-"));
        QCOMPARE(tileTexts(view, 3), (QStringList{"00:04", "7", "1523:40"}));
        QCOMPARE((QList<qint64>{state.dayLongestHours(), state.weekLongestHours(), state.monthLongestHours(),
                                state.yearLongestHours()}),
                 (QList<qint64>{3, 12, 0, 7}));
        // The axes follow the hours: Day 3 x 60, Week at most 240, Month 30.
        QCOMPARE(view->chart(0)->spec().valueAxis.interval, 180.0);
        QCOMPARE(view->chart(1)->spec().valueAxis.interval, 240.0);
        QCOMPARE(view->chart(2)->spec().valueAxis.interval, 30.0);
        QCOMPARE(view->chart(3)->spec().valueAxis.interval, 240.0);
    }

    // A user without sedentary time (answered without figures): once a pass
    // has ended the tiles show a muted "-" instead of staying blank. Figures
    // that could not be loaded (the server's refusal) stay blank.
    void periodsWithoutFigures()
    {
        backend().setOverride("GET", kStatistics, delayed(answer(FakeJson{{"meta", meta(1)}}), 200));
        backend().setOverride("GET", kList, answer(listAnswer(1, {})));
        SedentaryPage page;
        PeriodStatisticsView *view = page.view();
        QCOMPARE(tileTexts(view, 0), (QStringList{"", "", ""}));
        QVERIFY(waitIdle(*page.state()));
        QVERIFY(waitFor([view] { return view->tile(0, 2)->valueText() == QLatin1String("-"); }));
        for (int tab = 0; tab < 4; ++tab) {
            view->setCurrentTab(tab);
            QCOMPARE(tileTexts(view, tab), (QStringList{"-", "-", "-"}));
            QVERIFY(view->tile(tab, 0)->isMuted());
            QCOMPARE(page.state()->texts(tab + 1), SedentaryPageState::PeriodTexts{});
            QVERIFY(page.state()->isChartEmpty(tab + 1));
        }

        backend().setOverride("GET", kStatistics, answer(statisticsAnswer(0, "", "", "")));
        page.state()->getStaticData();
        QVERIFY(waitIdle(*page.state()));
        QTRY_COMPARE(tileTexts(view, 3), (QStringList{"", "", ""}));
        QTRY_VERIFY(!view->errorView(3)->isHidden());
        QCOMPARE(view->errorView(3)->message(), QStringLiteral("No data found"));
    }

    // A Week answer with another code keeps the Week's texts and hours; the
    // Month and Year are still requested and filled. The chart of such a
    // period keeps its points (a refusal is not "no sedentary time"), and
    // the later periods are still filled.
    void otherCodeKeepsThePeriod()
    {
        answerInTurn(backend(), kStatistics,
                     {answer(statisticsAnswer(1, "00:10", "1:00", "02:00", "day 1")),
                      answer(statisticsAnswer(1, "00:20", "2:00", "04:00", "week 1")),
                      answer(statisticsAnswer(1, "00:30", "3:00", "06:00", "month 1")),
                      answer(statisticsAnswer(1, "00:40", "4:00", "08:00", "year 1")),
                      answer(statisticsAnswer(1, "00:11", "1:11", "02:11", "day 2")),
                      answer(statisticsAnswer(0, "00:21", "6:00", "04:21", "week 2")),
                      answer(statisticsAnswer(1, "00:31", "3:31", "06:31", "month 2")),
                      answer(statisticsAnswer(1, "00:41", "4:41", "08:41", "year 2"))});
        answerInTurn(backend(), kList,
                     {answer(listAnswer(1, {{5, "d", "09:00"}})), answer(listAnswer(1, {{60, "Mon", "x"}})),
                      answer(listAnswer(1, {{70, "1 Dec", "x"}})), answer(listAnswer(1, {{80, "Jan", "x"}})),
                      answer(listAnswer(1, {{6, "d", "09:01"}})), answer(listAnswer(2, {{61, "Tue", "x"}})),
                      answer(listAnswer(1, {{71, "2 Dec", "x"}})), answer(listAnswer(1, {{81, "Feb", "x"}}))});
        SedentaryPageState state;
        QVERIFY(waitIdle(state));
        QCOMPARE(state.weekDuration(), QStringLiteral("week 1"));
        QCOMPARE(state.weekChartData(), (QList<ChartDataWeek>{{"Mon", 60}}));

        state.onRefreshTick();
        QVERIFY(waitIdle(state));
        QCOMPARE(reportTypes(backend().requestsTo(kStatistics)), (QStringList{"1", "2", "3", "4", "1", "2", "3", "4"}));
        QCOMPARE(reportTypes(backend().requestsTo(kList)), (QStringList{"1", "2", "3", "4", "1", "2", "3", "4"}));
        QCOMPARE(state.texts(1), (SedentaryPageState::PeriodTexts{"00:11", "1:11", "02:11", "day 2"}));
        QCOMPARE(state.texts(2), (SedentaryPageState::PeriodTexts{"00:20", "2:00", "04:00", "week 1"}));
        QCOMPARE(state.weekLongestHours(), qint64(2));
        QCOMPARE(state.texts(3), (SedentaryPageState::PeriodTexts{"00:31", "3:31", "06:31", "month 2"}));
        QCOMPARE(state.texts(4), (SedentaryPageState::PeriodTexts{"00:41", "4:41", "08:41", "year 2"}));
        QCOMPARE(state.dayChartData(), (QList<ChartDataWeek1>{{"09:01", 6, "d"}}));
        QCOMPARE(state.weekChartData(), (QList<ChartDataWeek>{{"Mon", 60}}));
        QCOMPARE(state.weekLineData(), (QList<ChartDataWeek>{{"Mon", 240}}));
        QCOMPARE(state.monthChartData(), (QList<ChartDataWeek>{{"2 Dec", 71}}));
        QCOMPARE(state.yearChartData(), (QList<ChartDataWeek>{{"Feb", 81}}));
    }

    // What stops a pass: the later periods wait for the next one, and what
    // was stored before the stop stays.
    void passStops_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        const auto row = [](const char *name, const std::string &path, const FakeJson &body, int status = 200) {
            QTest::newRow(name) << QString::fromStdString(path) << QString::fromStdString(body.dump()) << status;
        };
        row("statistics: no envelope", kStatistics, FakeJson{{"sedentaryStatistic", FakeJson::object()}});
        row("statistics: code 1 without the record", kStatistics, FakeJson{{"meta", meta(1)}});
        row("statistics: status 500", kStatistics, FakeJson::object(), 500);
        row("statistics: Longest without whole hours", kStatistics, statisticsAnswer(1, "00:05", "x:10", "01:00"));
        row("chart: no envelope", kList, FakeJson{{"reportData", FakeJson::array()}});
        row("chart: code 1 without the list", kList, FakeJson{{"meta", meta(1)}});
        row("chart: status 500", kList, FakeJson::object(), 500);
        row("chart: an item without minutes", kList, listAnswer(1, {{7, "a", "09:00"}, {kAbsent, "b", "09:01"}}));
        row("chart: a Day item without lable", kList, listAnswer(1, {{7, "a", "09:00"}, {8, "b", kAbsent}}));
        row("chart: a Day item without lable1", kList, listAnswer(1, {{7, "a", "09:00"}, {8, kAbsent, "09:01"}}));
    }

    void passStops()
    {
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(int, status);
        const std::string broken = path.toStdString();
        const std::string other = broken == kStatistics ? kList : kStatistics;
        backend().setOverride("GET", other,
                              answer(other == kStatistics ? statisticsAnswer(1, "00:01", "2:00", "03:00")
                                                          : listAnswer(1, {{9, "z", "10:00"}})));
        answerInTurn(backend(), broken,
                     {FakeOverride{status, body.toStdString(), "application/json", 0},
                      answer(broken == kStatistics ? statisticsAnswer(1, "00:02", "5:00", "09:00")
                                                   : listAnswer(1, {{3, "c", "11:00"}}))});
        SedentaryPageState state;
        QVERIFY(waitIdle(state));
        QCOMPARE(reportTypes(backend().requestsTo(broken)), QStringList{"1"});
        QCOMPARE(reportTypes(backend().requestsTo(other)), (QStringList{"1", "2", "3", "4"}));
        if (broken == kStatistics) {
            QCOMPARE(state.texts(2), SedentaryPageState::PeriodTexts{});
            if (body.contains(QLatin1String("x:10"))) {
                // The Day's texts are taken, its hours are not.
                QCOMPARE(state.texts(1), (SedentaryPageState::PeriodTexts{"00:05", "x:10", "01:00", "14 Dec 2026"}));
                QCOMPARE(state.dayLongestHours(), qint64(0));
            } else {
                QCOMPARE(state.texts(1), SedentaryPageState::PeriodTexts{});
            }
        } else {
            QVERIFY(state.isChartEmpty(2));
            // The Day's points before the broken item stay; no line points.
            if (body.contains(QLatin1String("09:00")))
                QCOMPARE(state.dayChartData(), (QList<ChartDataWeek1>{{"09:00", 7, "a"}}));
            else
                QVERIFY(state.dayChartData().isEmpty());
            QVERIFY(state.dayLineData().isEmpty());
        }

        // The next pass fills every period.
        state.onRefreshTick();
        QVERIFY(waitIdle(state));
        for (int period = 1; period <= 4; ++period) {
            QVERIFY(!state.texts(period).shortest.isEmpty());
            QVERIFY(!state.isChartEmpty(period));
        }
    }

    // Day: a 0 is a gap in the area; Week: a 0 gives no area point and no
    // marker, while its reference point stays. Series, axes and tooltips.
    void chartFromAnswers()
    {
        answerInTurn(backend(), kStatistics,
                     {answer(statisticsAnswer(1, "00:05", "2:10", "00:12")),
                      answer(statisticsAnswer(1, "00:05", "6:30", "12:00")),
                      answer(statisticsAnswer(0, "", "", "")), answer(statisticsAnswer(0, "", "", ""))});
        answerInTurn(backend(), kList,
                     {answer(listAnswer(1, {{5, "14 Dec 2026, 09:00", "09:00"},
                                            {0, "14 Dec 2026, 09:01", "09:01"},
                                            {7, "14 Dec 2026, 09:02", "09:02"}})),
                      answer(listAnswer(1, {{300, "Mon 8 Dec", "2026-12-08T00:00:00"},
                                            {0, "Tue 9 Dec", "2026-12-09T00:00:00"},
                                            {420, "Wed 10 Dec", "2026-12-10T00:00:00"}})),
                      answer(listAnswer(1, {})), answer(listAnswer(0, {{50, "Jan", "x"}}))});
        SedentaryPageState state;
        QVERIFY(waitIdle(state));
        QCOMPARE(state.dayChartData(), (QList<ChartDataWeek1>{{"09:00", 5, "14 Dec 2026, 09:00"},
                                                              {"09:01", 0, "14 Dec 2026, 09:01"},
                                                              {"09:02", 7, "14 Dec 2026, 09:02"}}));
        QCOMPARE(state.dayLineData(), (QList<ChartDataWeek1>{{"09:00", 240, "14 Dec 2026, 09:00"},
                                                             {"09:01", 240, "14 Dec 2026, 09:01"},
                                                             {"09:02", 240, "14 Dec 2026, 09:02"}}));
        QCOMPARE(state.weekChartData(), (QList<ChartDataWeek>{{"Mon 8 Dec", 300}, {"Tue 9 Dec", 0}, {"Wed 10 Dec", 420}}));
        QCOMPARE(state.weekLineData(), (QList<ChartDataWeek>{{"Mon 8 Dec", 240}, {"Tue 9 Dec", 240}, {"Wed 10 Dec", 240}}));
        QVERIFY(state.isChartEmpty(3) && state.isChartEmpty(4));

        const ChartSpec day = SedentaryCharts::chartSpec(state, 1);
        QCOMPARE(day.series.size(), 2);
        const ChartSeriesSpec &dayArea = day.series[0];
        QCOMPARE(dayArea.kind, ChartSeriesKind::Area);
        QCOMPARE(dayArea.color, QColor::fromRgba(0x69ACAEEC));
        QCOMPARE(dayArea.gradient,
                 std::optional(ChartGradient{QColor::fromRgba(0x69ACAEEC), QColor::fromRgba(0x00D6D7F7), 0.5, 1.0}));
        QCOMPARE(dayArea.borderColor, QColor::fromRgba(0xFF444C85));
        QCOMPARE(dayArea.width, 1.0);
        QVERIFY(!dayArea.marker.visible);
        QVERIFY(dayArea.tooltip);
        QCOMPARE(dayArea.emptyPointMode, ChartEmptyPointMode::Gap);
        QCOMPARE(dayArea.points, (QList<ChartPoint>{{"09:00", 5.0, {}}, {"09:01", std::nullopt, {}}, {"09:02", 7.0, {}}}));
        const QStringList dayCategories = ChartRules::categories(day.series);
        QCOMPARE(ChartRules::segments(dayArea.points, dayCategories, dayArea.emptyPointMode).size(), 2);
        QCOMPARE(day.series[1].kind, ChartSeriesKind::Line);
        QCOMPARE(day.series[1].color, QColor::fromRgba(0xFFE0E0E0));
        QCOMPARE(day.series[1].width, 0.5);
        QVERIFY(!day.series[1].tooltip && !day.series[1].marker.visible);
        QCOMPARE(day.categoryAxis.labelInterval, 120);
        QVERIFY(!day.categoryAxis.lineVisible);
        QVERIFY(day.valueAxis.opposite && !day.valueAxis.lineVisible);
        QCOMPARE(day.valueAxis.minimum, std::optional(0.0));
        QVERIFY(!day.valueAxis.maximum);
        QCOMPARE(day.valueAxis.interval, 120.0);

        const ChartSpec week = SedentaryCharts::chartSpec(state, 2);
        const ChartSeriesSpec &weekArea = week.series[0];
        QVERIFY(!weekArea.gradient);
        QCOMPARE(weekArea.color, QColor::fromRgba(0x69ACAEEC));
        QCOMPARE(weekArea.emptyPointMode, ChartEmptyPointMode::Drop);
        QVERIFY(weekArea.marker.visible);
        QCOMPARE(weekArea.marker.shape, ChartMarkerShape::Circle);
        QCOMPARE(weekArea.marker.size, 5.0);
        QCOMPARE(weekArea.marker.fill, QColor::fromRgba(0xFF444C85));
        QCOMPARE(week.series[1].width, 1.0);
        QCOMPARE(week.series[1].points.size(), 3);
        QCOMPARE(week.categoryAxis.labelInterval, 1);
        QCOMPARE(week.valueAxis.interval, 240.0);
        const QStringList weekCategories = ChartRules::categories(week.series);
        QCOMPARE(weekCategories, (QStringList{"Mon 8 Dec", "Tue 9 Dec", "Wed 10 Dec"}));
        const ChartRules::Segments weekSegments =
            ChartRules::segments(weekArea.points, weekCategories, weekArea.emptyPointMode);
        QCOMPARE(weekSegments, (ChartRules::Segments{{QPointF(0, 300), QPointF(2, 420)}}));
        QCOMPARE(SedentaryCharts::chartSpec(state, 3).categoryAxis.labelInterval, 24);
        QCOMPARE(SedentaryCharts::chartSpec(state, 4).categoryAxis.labelInterval, 1);
        QCOMPARE(SedentaryCharts::chartSpec(state, 3).valueAxis.interval, 30.0);

        // Drawn: labels in hours every 2 hours; tooltips on the area only.
        ChartWidget chart;
        chart.resize(900, 360);
        chart.setSpec(day);
        QCOMPARE(chart.valueRange().interval, 120.0);
        QCOMPARE(chart.valueRange().minimum, 0.0);
        QVERIFY(chart.valueRange().maximum > 240);
        for (const ChartValueLabel &label : chart.valueLabels())
            QCOMPARE(label.text, ChartRules::formatNumber(label.value / 60) + " hr");
        QVERIFY(chart.showTooltip(0, 2));
        QCOMPARE(chart.visibleTooltip(), std::optional(ChartTooltipText{"09:02", "00 hrs, 07 min"}));
        QVERIFY(!chart.showTooltip(0, 1)); // the gap
        QVERIFY(!chart.showTooltip(1, 0)); // the reference line
        chart.setSpec(week);
        QCOMPARE(chart.categoryLabels(), weekCategories);
        QVERIFY(chart.showTooltip(0, 2));
        QCOMPARE(chart.visibleTooltip(), std::optional(ChartTooltipText{"Wed 10 Dec", "07 hrs, 00 min"}));
    }

    // Passes that overlap on a slow server: a newer pass starts while the
    // older one still waits. Every period ends up filled, each list and text
    // from the answer to the latest request for its period alone: an older
    // pass's late answer neither adds to nor replaces what a newer pass
    // brought.
    void overlappingPasses()
    {
        QList<FakeOverride> statistics;
        QList<FakeOverride> lists;
        for (int n = 1; n <= 12; ++n) {
            const std::string tag = "r" + std::to_string(n);
            statistics.append(delayed(answer(statisticsAnswer(1, tag, "1:00", tag, tag)), 250));
            lists.append(delayed(answer(listAnswer(1, {{n, "c" + tag, "l" + tag}, {n + 100, "d" + tag, "m" + tag}})),
                                 250));
        }
        answerInTurn(backend(), kStatistics, statistics);
        answerInTurn(backend(), kList, lists);

        SedentaryPageState state;
        // A second pass while the first waits for its Day, a third while the
        // first two wait for their Week or Month.
        QVERIFY(waitFor([this] { return backend().requestsTo(kList).size() == 1; }));
        state.onRefreshTick();
        QVERIFY(waitFor([this] { return backend().requestsTo(kList).size() >= 4; }));
        state.onRefreshTick();
        QVERIFY(waitIdle(state, 30000));
        QTest::qWait(50);
        QVERIFY(!state.isLoading());

        // The answer number of the latest request for each period.
        const auto latest = [this](const std::string &path, int period) {
            const std::vector<RecordedRequest> requests = backend().requestsTo(path);
            int number = 0;
            for (std::size_t i = 0; i < requests.size(); ++i) {
                if (param(requests[i], "reportType") == QString::number(period))
                    number = int(i) + 1;
            }
            return QString::number(number);
        };
        QCOMPARE(backend().requestsTo(kList).size(), size_t(12));
        for (int period = 1; period <= 4; ++period) {
            const QString tag = QStringLiteral("r") + latest(kStatistics, period);
            QCOMPARE(state.texts(period).shortest, tag);
            QCOMPARE(state.texts(period).duration, tag);
            const QString n = latest(kList, period);
            const qint64 value = n.toLongLong();
            if (period == 1) {
                QCOMPARE(state.dayChartData(), (QList<ChartDataWeek1>{{"lr" + n, value, "cr" + n},
                                                                      {"mr" + n, value + 100, "dr" + n}}));
                QCOMPARE(state.dayLineData().size(), 2);
            } else {
                QCOMPARE(state.chartData(period),
                         (QList<ChartDataWeek>{{"cr" + n, double(value)}, {"dr" + n, double(value + 100)}}));
                QCOMPARE(state.lineData(period), (QList<ChartDataWeek>{{"cr" + n, 240}, {"dr" + n, 240}}));
            }
        }
    }

    // Answers that come after the page has gone change nothing and raise
    // nothing; no further request leaves, and the timer is gone.
    void lateAnswersAfterThePageIsGone()
    {
        backend().setOverride("GET", kStatistics, delayed(answer(statisticsAnswer(1, "1", "1:00", "1")), 400));
        backend().setOverride("GET", kList, delayed(answer(listAnswer(1, {{1, "a", "b"}})), 400));
        auto *page = new SedentaryPage;
        QPointer<QTimer> timer = page->state()->timer();
        QVERIFY(timer && timer->isActive());
        QVERIFY(waitFor([this] {
            return backend().requestsTo(kStatistics).size() == 1 && backend().requestsTo(kList).size() == 1;
        }));
        delete page;
        QVERIFY(!timer);
        QTest::qWait(800);
        QCOMPARE(backend().requestsTo(kStatistics).size(), size_t(1));
        QCOMPARE(backend().requestsTo(kList).size(), size_t(1));
    }

    // The page: title, tabs, tiles, button; a tab change loads nothing; the
    // refresh timer runs both passes every 55 seconds.
    void page()
    {
        backend().setOverride("GET", kStatistics, answer(statisticsAnswer(1, "00:05", "1:30", "04:00")));
        backend().setOverride("GET", kList, answer(listAnswer(1, {{5, "a", "09:00"}})));
        SedentaryPage page;
        page.resize(1250, 760);
        PeriodStatisticsView *view = page.view();
        QCOMPARE(view->titleLabel()->text(), QStringLiteral("Sedentary Time"));
        QCOMPARE((QStringList{view->tabBar()->tabText(0), view->tabBar()->tabText(1), view->tabBar()->tabText(2),
                              view->tabBar()->tabText(3)}),
                 (QStringList{"Day", "Week", "Month", "Year"}));
        QCOMPARE(view->currentTab(), 0);
        QVERIFY(waitIdle(*page.state()));
        QVERIFY(waitFor([&] { return view->chart(0)->spec() == SedentaryCharts::chartSpec(*page.state(), 1); }));
        for (int tab = 0; tab < 4; ++tab) {
            view->setCurrentTab(tab);
            QCOMPARE(view->tile(tab, 0)->title(), QStringLiteral("Shortest"));
            QCOMPARE(view->tile(tab, 1)->title(), QStringLiteral("Longest"));
            QCOMPARE(view->tile(tab, 2)->title(), QStringLiteral("Total"));
            QCOMPARE(tileTexts(view, tab), (QStringList{"00:05", "1:30", "04:00"}));
            QCOMPARE(view->advisoryButton(tab)->text(), QStringLiteral("What does my sedentary time mean?"));
            QCOMPARE(view->advisoryButton(tab)->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(view->advisoryButton(tab)->isEnabled());
            QCOMPARE(view->chart(tab)->spec(), SedentaryCharts::chartSpec(*page.state(), tab + 1));
        }

        backend().clearRequests();
        view->setCurrentTab(3);
        QCOMPARE(view->findChild<QStackedWidget *>()->currentIndex(), 3);
        QTest::qWait(50);
        QCOMPARE(backend().requests().size(), size_t(0));

        QTimer *timer = page.state()->timer();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 55'000);
        page.state()->setRefreshInterval(100);
        QVERIFY(waitFor([this] {
            return backend().requestsTo(kStatistics).size() >= 4 && backend().requestsTo(kList).size() >= 4;
        }));
        timer->stop();
        QVERIFY(waitIdle(*page.state()));
    }

    // A failed first load shows the error view with the failure's text (not
    // a blank chart and empty figures); choosing a period whose load failed
    // asks for it again; once answered, a reload that fails keeps the
    // figures and says that they could not be refreshed.
    void failedPeriodSaysSo_data() { addLoadFailureRows(); }

    void failedPeriodSaysSo()
    {
        QFETCH(QString, failure);
        const auto fail = [&] {
            failRoute(backend(), "GET", kStatistics, failure);
            failRoute(backend(), "GET", kList, failure);
        };
        fail();
        SedentaryPage page;
        page.resize(1250, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PeriodStatisticsView *view = page.view();
        QVERIFY(waitIdle(*page.state()));
        const QString text = loadFailureText(failure);
        QTRY_VERIFY(view->errorView(0)->isVisible());
        QCOMPARE(view->errorView(0)->message(), text);
        QVERIFY(!view->scrollArea(0)->isVisible());

        answerAgain(backend());
        backend().setOverride("GET", kStatistics, answer(statisticsAnswer(1, "00:05", "1:30", "04:00")));
        backend().setOverride("GET", kList, answer(listAnswer(1, {{5, "a", "09:00"}})));
        backend().clearRequests();
        view->setCurrentTab(2);
        QVERIFY(waitFor([&] { return !backend().requestsTo(kList).empty(); }));
        QVERIFY(waitIdle(*page.state()));
        QTRY_VERIFY(view->scrollArea(2)->isVisible());
        QVERIFY(!view->errorView(2)->isVisible());
        QVERIFY(!view->staleNote(2)->isVisible());
        QCOMPARE(tileTexts(view, 2), (QStringList{"00:05", "1:30", "04:00"}));

        fail();
        page.state()->onRefreshTick();
        QVERIFY(waitIdle(*page.state()));
        QTRY_VERIFY(view->staleNote(2)->isVisible());
        // Month's own refusal, or, where the pass stopped at Today, that it
        // was not asked for, never Today's failure as its own.
        const bool refused = failure == LoadFailures::refused || failure == LoadFailures::refused403;
        QCOMPARE(view->staleNote(2)->text(),
                 PeriodStatisticsView::notRefreshedText(refused ? text : PeriodPageState::notAskedText(1)));
        QCOMPARE(tileTexts(view, 2), (QStringList{"00:05", "1:30", "04:00"}));
        QVERIFY(!view->errorView(2)->isVisible());
        answerAgain(backend());
    }

    // The figures answered and the chart's list alone failed, or the other
    // way round: the chart's place has the error view with "Retry" (no empty
    // chart frame), a figure that did not come stays blank.
    void oneLoadFails_data() { addOneLoadFailsRows(); }

    void oneLoadFails()
    {
        QFETCH(bool, chartFails);
        QFETCH(QString, failure);
        checkOneLoadFailed<SedentaryPage>(backend(), chartFails, failure, kStatistics,
                                          answer(statisticsAnswer(1, "00:05", "1:30", "04:00")), kList,
                                          answer(listAnswer(1, {{5, "a", "09:00"}})));
    }

    // The first load waits: the loading indicator in the chart's place,
    // blank tiles; then the chart and the figures.
    void firstLoadWaits()
    {
        checkFirstLoadWaits<SedentaryPage>(backend(), kStatistics,
                                           answer(statisticsAnswer(1, "00:05", "1:30", "04:00")), kList,
                                           answer(listAnswer(1, {{5, "a", "09:00"}})));
    }

    // The info dialog: a 924 x 620 card over the dimmed window with the two
    // selectable texts; the link opens the guidelines when the platform can;
    // a tap outside the texts closes it.
    void infoDialog()
    {
        QWidget window;
        SedentaryPage *page = showEmptyPage(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        page->view()->setCurrentTab(1);
        page->view()->advisoryButton(1)->click();
        QPointer<OverlayDialog> dialog = window.findChild<OverlayDialog *>(QStringLiteral("sedentaryInfoDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->cardGeometry().size(), QSize(924, 620));
        QVERIFY(dialog->barrierColor().alpha() > 0);
        auto *card = dialog->findChild<SedentaryInfoCard *>();
        QVERIFY(card);
        QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);

        const auto explanation = documentOf(card->explanationLabel());
        QCOMPARE(plainText(*explanation),
                 QStringLiteral(
                     "Sedentary time is the amount of time you have been working on your computer.\n\n"
                     "Longest: The longest amount of time you have worked without taking a break.\n\n"
                     "Shortest: The shortest amount of time you have worked without taking a break.\n\n"
                     "Total: The total amount of time you have been working. This is the sum of all your work "
                     "sessions.\n\n"
                     "A session ends when you take a break, and a new session begins when you resume work after "
                     "taking a break.\n\n"
                     "According to the World Health Organization (WHO):"));
        QCOMPARE(fragments(*explanation, [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }),
                 (QStringList{"Longest: ", "Shortest: ", "Total: ", "According to the World Health Organization (WHO):"}));
        const auto quote = documentOf(card->quoteLabel());
        QCOMPARE(plainText(*quote),
                 QStringLiteral(
                     "In adults, physical activity confers benefits for the following health outcomes: improved "
                     "all-cause mortality, cardiovascular disease mortality, incident hypertension, incident site- "
                     "specific cancers, incident type-2 diabetes, mental health (reduced symptoms of anxiety and "
                     "depression); cognitive health, and sleep; measures of adiposity may also improve.\n\n"
                     "See Source: WHO guidelines on physical activity and sedentary behaviour"));
        const QString address = QStringLiteral("https://www.who.int/publications/i/item/9789240015128");
        QCOMPARE(Settings::sedentaryGuidelinesUrl(), address);
        QCOMPARE(fragments(*quote, [](const QTextCharFormat &f) { return f.isAnchor(); }),
                 QStringList{"WHO guidelines on physical activity and sedentary behaviour"});
        QCOMPARE(fragments(*quote, [&](const QTextCharFormat &f) {
                     return f.anchorHref() == address && f.fontUnderline() && f.foreground().color().blue() > 150;
                 }).size(),
                 1);
        for (QLabel *label : {card->explanationLabel(), card->quoteLabel()}) {
            QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            QVERIFY(!(label->textInteractionFlags() & Qt::TextEditable));
        }
        QVERIFY(card->quoteLabel()->textInteractionFlags() & Qt::LinksAccessibleByMouse);
        QVERIFY(!card->quoteLabel()->openExternalLinks());

        // The link: asked first, opened when the platform can.
        emit card->quoteLabel()->linkActivated(address);
        QCOMPARE(m_launcher->asked, QList<QUrl>{QUrl(address)});
        QCOMPARE(m_launcher->launched, QList<QUrl>{QUrl(address)});
        m_launcher->reset();
        m_launcher->launchable = false;
        emit card->quoteLabel()->linkActivated(address);
        QCOMPARE(m_launcher->asked, QList<QUrl>{QUrl(address)});
        QVERIFY(m_launcher->launched.isEmpty());
        QVERIFY(dialog && dialog->isVisible());

        // A tap on a text keeps the dialog; one on the card outside the
        // texts closes it.
        QTest::mouseClick(card->explanationLabel(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::qWait(50);
        QVERIFY(dialog && !dialog->isFinished());
        const QPoint below = card->mapTo(dialog, QPoint(card->width() / 2, card->height() - 10));
        QWidget *target = dialog->childAt(below);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(dialog, below));
        QTRY_VERIFY(!dialog || dialog->isFinished());

        // Opened again: a tap on the dimmed window closes it.
        QPointer<OverlayDialog> second = page->showDialogFunc(page->view());
        QTRY_VERIFY(second && second->isVisible());
        QSignalSpy finished(second.data(), &DialogRoute::finished);
        QTest::mouseClick(second.data(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(finished.count(), 1);
    }

    // The keyboard in the info dialog: Tab stops at the guidelines' link
    // (with the focus mark) and not at the texts; Return opens the link.
    void infoDialogByKeyboard()
    {
        m_launcher->reset();
        m_launcher->launchable = true;
        QWidget window;
        SedentaryPage *page = showEmptyPage(window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        page->view()->setCurrentTab(1);
        page->view()->advisoryButton(1)->setFocus(Qt::TabFocusReason);
        window.setAttribute(Qt::WA_KeyboardFocusChange); // the keyboard brought the user here
        QTest::keyClick(page->view()->advisoryButton(1), Qt::Key_Space);
        QPointer<OverlayDialog> dialog = window.findChild<OverlayDialog *>(QStringLiteral("sedentaryInfoDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *card = dialog->findChild<SedentaryInfoCard *>();
        QVERIFY(card);
        // Return at once, with the keyboard as the dialog gives it (no
        // link marked by Tab yet), opens the link too.
        card->quoteLabel()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card->quoteLabel()));
        QTest::keyClick(card->quoteLabel(), Qt::Key_Return);
        QCOMPARE(m_launcher->launched, QList<QUrl>{QUrl(Settings::sedentaryGuidelinesUrl())});
        QVERIFY(dialog->isVisible());
        m_launcher->reset();
        m_launcher->launchable = true;

        QList<QWidget *> stops;
        for (int i = 0; i < 6; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
            if (!dialog->isAncestorOf(focus))
                continue;
            if (!stops.contains(focus))
                stops << focus;
            QVERIFY2(AppStyle::showsFocusMark(focus) && drawsKeyboardFocusMark(focus),
                     qPrintable(focus->objectName()));
            if (focus == card->quoteLabel())
                break;
        }
        QVERIFY(!stops.contains(card->explanationLabel()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card->quoteLabel()));
        QVERIFY(card->quoteLabel()->hasSelectedText()); // the link, marked

        QTest::keyClick(card->quoteLabel(), Qt::Key_Return);
        const QUrl address(Settings::sedentaryGuidelinesUrl());
        QCOMPARE(m_launcher->launched, QList<QUrl>{address});
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog || dialog->isFinished());
    }

    void routerOpensThePage()
    {
        std::unique_ptr<QWidget> page(PageRouter::createPage(PageKind::SedentaryTime));
        QVERIFY(qobject_cast<SedentaryPage *>(page.get()));
    }
};

QTEST_MAIN(SedentaryPageTest)
#include "tst_sedentarypage.moc"
