// The heart-rate page: the value axis (range and labels) per tab and chart
// variant, the category labels, empty points, series colour and tooltips
// as tables from the page's rules; the chart built from a loaded state and
// drawn by the chart component; the page's widgets (title, tabs, tiles,
// period text, advisory button) over real HTTP against the fake back end;
// and the router's page for the menu entry.

#include "tst_periodstatistics_support.h"

#include "LoadFailures.h"

#include "pages/PageRouter.h"
#include "pages/readingdesktop/heartrate/HeartRateCharts.h"
#include "pages/readingdesktop/heartrate/HeartRatePage.h"
#include "pages/readingdesktop/heartrate/HeartRatePageState.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"
#include "pages/readingdesktop/heartrate/StatisticsTile.h"
#include "widgets/ChartWidget.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QtTest>

using namespace PeriodTest;
using Labels = HeartRateCharts::Labels;

Q_DECLARE_METATYPE(HeartRateCharts::Labels)

namespace {

QVariant none()
{
    return QVariant();
}

// A heart-rate statistics answer whose average is `average`.
FakeJson statistics_(int average)
{
    return statistics(Page::HeartRate, 1, 50, 90, average, "this period");
}

} // namespace

class HeartRatePageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> m_session;
    FakeBackend &backend() { return m_session->backend(); }

private slots:
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup()
    {
        m_session.reset();
    }

    // F(L, d) and G(H).
    void axisBounds_data()
    {
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("minimum");
        QTest::newRow("65 / 100") << 65 << 100 << 50;
        QTest::newRow("115 / 100") << 115 << 100 << 90;
        QTest::newRow("0 / 100") << 0 << 100 << -20;
        QTest::newRow("60 / 100: the fixed Today minimum") << 60 << 100 << 50;
        QTest::newRow("70 / 100: the fixed minimum without readings") << 70 << 100 << 60;
        QTest::newRow("60 / 10: the fixed Week minimum") << 60 << 10 << 40;
        QTest::newRow("109 / 100") << 109 << 100 << 90;
        QTest::newRow("110 / 100") << 110 << 100 << 90;
        QTest::newRow("65 / 10") << 65 << 10 << 40;
        QTest::newRow("75 / 10") << 75 << 10 << 60;
        QTest::newRow("85 / 10") << 85 << 10 << 60;
        QTest::newRow("-5 / 10") << -5 << 10 << -20;
    }

    void axisBounds()
    {
        QFETCH(int, lowest);
        QFETCH(int, divisor);
        QFETCH(int, minimum);
        QCOMPARE(HeartRateCharts::minimum(lowest, divisor), minimum);
    }

    void axisMaximum_data()
    {
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("maximum");
        QTest::newRow("95") << 95 << 105;
        QTest::newRow("150") << 150 << 160;
        QTest::newRow("90: exactly 100") << 90 << 100;
        QTest::newRow("85: at least 100") << 85 << 100;
        QTest::newRow("0: at least 100") << 0 << 100;
        QTest::newRow("100: the fixed maximum") << 100 << 110;
    }

    void axisMaximum()
    {
        QFETCH(int, highest);
        QFETCH(int, maximum);
        QCOMPARE(HeartRateCharts::maximum(highest), maximum);
    }

    void valueAxis_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("hasReadings");
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QVariant>("minimum"); // invalid: automatic
        QTest::addColumn<QVariant>("maximum");
        QTest::addColumn<Labels>("labels");

        QTest::newRow("Today 65 / 95") << 1 << true << "65" << "95" << QVariant(50.0) << QVariant(105.0) << Labels::A;
        QTest::newRow("Today 115 / 150") << 1 << true << "115" << "150" << QVariant(90.0) << QVariant(160.0)
                                         << Labels::A;
        QTest::newRow("Today lowest 0") << 1 << true << "0" << "80" << QVariant(-20.0) << QVariant(100.0) << Labels::A;
        QTest::newRow("Today before its statistics")
            << 1 << true << "" << "" << QVariant(50.0) << QVariant(110.0) << Labels::A;
        QTest::newRow("Week before its statistics")
            << 2 << true << "" << "" << QVariant(40.0) << QVariant(110.0) << Labels::A;
        QTest::newRow("Week 65 / 95: labels B") << 2 << true << "65" << "95" << QVariant(50.0) << QVariant(105.0)
                                                << Labels::B;
        QTest::newRow("Month 65 / 85") << 3 << true << "65" << "85" << QVariant(40.0) << QVariant(100.0) << Labels::A;
        QTest::newRow("Month lowest 75") << 3 << true << "75" << "120" << QVariant(60.0) << QVariant(130.0)
                                         << Labels::A;
        QTest::newRow("Month lowest 85") << 3 << true << "85" << "95" << QVariant(60.0) << QVariant(105.0)
                                         << Labels::A;
        QTest::newRow("Month before its statistics: automatic, labels C")
            << 3 << true << "" << "" << none() << none() << Labels::C;
        QTest::newRow("Year 65 / 85") << 4 << true << "65" << "85" << QVariant(40.0) << QVariant(100.0) << Labels::A;
        QTest::newRow("Year before its statistics: automatic, labels C")
            << 4 << true << "" << "" << none() << none() << Labels::C;
        for (int period = 1; period <= 4; ++period)
            QTest::addRow("period %d without readings", period)
                << period << false << "65" << "95" << QVariant(60.0) << QVariant(110.0) << Labels::A;
        // Absent values ("null") count as no statistics, never as a number.
        QTest::newRow("Today lowest null") << 1 << true << "null" << "95" << QVariant(50.0) << QVariant(110.0)
                                           << Labels::A;
        QTest::newRow("Week highest null") << 2 << true << "65" << "null" << QVariant(40.0) << QVariant(110.0)
                                           << Labels::A;
        QTest::newRow("Year both null") << 4 << true << "null" << "null" << none() << none() << Labels::C;
    }

    void valueAxis()
    {
        QFETCH(int, period);
        QFETCH(bool, hasReadings);
        QFETCH(QString, lowest);
        QFETCH(QString, highest);
        QFETCH(QVariant, minimum);
        QFETCH(QVariant, maximum);
        QFETCH(Labels, labels);
        const HeartRateCharts::ValueAxis axis = HeartRateCharts::valueAxis(period, hasReadings, lowest, highest);
        const auto optional = [](const QVariant &v) { return v.isValid() ? std::optional(v.toDouble()) : std::nullopt; };
        QCOMPARE(axis.minimum, optional(minimum));
        QCOMPARE(axis.maximum, optional(maximum));
        QCOMPARE(axis.labels, labels);
    }

    void axisLabel_data()
    {
        QTest::addColumn<Labels>("labels");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("A at 60") << Labels::A << 60.0 << "60 bpm";
        QTest::newRow("A at 100") << Labels::A << 100.0 << "100 bpm";
        QTest::newRow("A at 70") << Labels::A << 70.0 << "";
        QTest::newRow("A at 0") << Labels::A << 0.0 << "";
        QTest::newRow("A at 60.4, taken whole") << Labels::A << 60.4 << "60 bpm";
        QTest::newRow("B at 0") << Labels::B << 0.0 << "0 bpm";
        QTest::newRow("B at 60") << Labels::B << 60.0 << "60 bpm";
        QTest::newRow("B at 50") << Labels::B << 50.0 << "";
        QTest::newRow("C at 70") << Labels::C << 70.0 << "70 bpm";
        QTest::newRow("C at -20") << Labels::C << -20.0 << "-20 bpm";
    }

    void axisLabel()
    {
        QFETCH(Labels, labels);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(HeartRateCharts::axisLabel(labels, value), text);
    }

    // Category labels, axis line and empty points per tab and variant.
    void chartVariant_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("hasReadings");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("axisLine");
        QTest::addColumn<bool>("gap");
        QTest::newRow("Today with readings") << 1 << true << 60 << false << true;
        QTest::newRow("Today without") << 1 << false << 1 << true << false;
        QTest::newRow("Week with readings") << 2 << true << 24 << false << false;
        QTest::newRow("Week without") << 2 << false << 1 << false << false;
        QTest::newRow("Month with readings") << 3 << true << 24 << false << false;
        QTest::newRow("Month without") << 3 << false << 1 << false << false;
        QTest::newRow("Year with readings") << 4 << true << 31 << false << false;
        QTest::newRow("Year without") << 4 << false << 1 << false << false;
    }

    void chartVariant()
    {
        QFETCH(int, period);
        QFETCH(bool, hasReadings);
        QFETCH(int, interval);
        QFETCH(bool, axisLine);
        QFETCH(bool, gap);
        QCOMPARE(PeriodChartSpec::labelInterval(period, hasReadings), interval);
        QCOMPARE(HeartRateCharts::categoryLineVisible(period, hasReadings), axisLine);
        QCOMPARE(PeriodChartSpec::emptyPointMode(period, hasReadings),
                 gap ? ChartEmptyPointMode::Gap : ChartEmptyPointMode::Drop);
        QCOMPARE(HeartRateCharts::seriesColor(), QColor::fromRgba(0x69ACAEEC));
    }

    void tooltip_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("header");
        QTest::newRow("72.6: the fraction dropped") << 72.6 << "72 bpm";
        QTest::newRow("72") << 72.0 << "72 bpm";
        QTest::newRow("99.99") << 99.99 << "99 bpm";
        QTest::newRow("140") << 140.0 << "140 bpm";
    }

    void tooltip()
    {
        QFETCH(double, value);
        QFETCH(QString, header);
        const ChartTooltipText text = HeartRateCharts::tooltip(ChartPoint{QStringLiteral("09:41"), value, QString()});
        QCOMPARE(text.header, header);
        QCOMPARE(text.text, QStringLiteral("09:41"));
    }

    // The chart of a loaded state as the chart component draws it.
    void chartFromState()
    {
        backend().setOverride("GET", kHrStatistics, answer(statistics(Page::HeartRate, 1, 65, 95, 76)));
        answerInTurn(backend(), kHrList,
                     {answer(readings(Page::HeartRate, 1,
                                      {{72.6, "09:00", "a"}, {0, "09:01", "b"}, {80, "09:02", "c"}})),
                      answer(readings(Page::HeartRate, 1, {}))});
        HeartRatePageState state;
        QVERIFY(waitIdle(state));

        const ChartSpec today = HeartRateCharts::chartSpec(state, 1);
        QCOMPARE(today.series.size(), 4);
        const ChartSeriesSpec &area = today.series[0];
        QCOMPARE(area.kind, ChartSeriesKind::Area);
        QCOMPARE(area.color, QColor::fromRgba(0x69ACAEEC));
        QCOMPARE(area.borderColor, QColor::fromRgba(0xFF444C85));
        QCOMPARE(area.width, 2.0);
        QCOMPARE(area.gradient,
                 std::optional(ChartGradient{QColor::fromRgba(0x69ACAEEC), QColor::fromRgba(0x00D6D7F7), 0.5, 1.0}));
        QVERIFY(area.marker.visible);
        QCOMPARE(area.marker.size, 5.0);
        QCOMPARE(area.marker.fill, QColor::fromRgba(0xFF444C85));
        QCOMPARE(area.marker.borderWidth, 1.0);
        QVERIFY(area.tooltip);
        QCOMPARE(area.emptyPointMode, ChartEmptyPointMode::Gap);
        QCOMPARE(area.points, (QList<ChartPoint>{{"09:00", 72.6, "a"}, {"09:01", std::nullopt, "b"}, {"09:02", 80.0, "c"}}));
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(today.series[i].kind, ChartSeriesKind::Line);
            QVERIFY(!today.series[i].tooltip);
            QVERIFY(!today.series[i].marker.visible);
            QCOMPARE(today.series[i].width, 1.0);
            QCOMPARE(today.series[i].points.size(), 3);
        }
        QCOMPARE(today.series[1].color, QColor::fromRgba(0xFFE0E0E0));
        QCOMPARE(today.series[2].color, QColor::fromRgba(0xFFE0E0E0));
        QCOMPARE(today.series[3].color.alpha(), 0);
        QCOMPARE(today.series[1].points.first().value, std::optional(100.0));
        QCOMPARE(today.series[2].points.first().value, std::optional(60.0));
        QCOMPARE(today.series[3].points.first().value, std::optional(80.0));
        QCOMPARE(today.valueAxis.interval, 10.0);
        QVERIFY(today.valueAxis.opposite);
        QVERIFY(!today.valueAxis.lineVisible);

        // Drawn: 50 to 105, labels at 60 and 100 only; tooltips on readings.
        ChartWidget chart;
        chart.resize(900, 360);
        chart.setSpec(today);
        QCOMPARE(chart.valueRange(), (ChartRange{50, 105, 10}));
        QCOMPARE(chart.valueLabels(), (QList<ChartValueLabel>{{60, "60 bpm"}, {100, "100 bpm"}}));
        QVERIFY(chart.showTooltip(0, 0));
        QCOMPARE(chart.visibleTooltip(), std::optional(ChartTooltipText{"72 bpm", "09:00"}));
        QVERIFY(!chart.showTooltip(0, 1)); // an empty point
        QVERIFY(!chart.showTooltip(1, 0)); // a reference line

        // The week without readings: placeholders, 60 to 110, every label.
        const ChartSpec week = HeartRateCharts::chartSpec(state, 2);
        QVERIFY(week.series[0].points.isEmpty());
        QCOMPARE(week.series[1].points.size(), 7);
        QCOMPARE(week.categoryAxis.labelInterval, 1);
        chart.setSpec(week);
        QCOMPARE(chart.valueRange(), (ChartRange{60, 110, 10}));
        QCOMPARE(chart.categoryLabels(), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"}));
    }

    // The page: title, tabs, tiles and period texts from the state; a tab
    // change loads nothing; the advisory button opens the disclaimer first.
    void page()
    {
        FakeOverride slow = answer(statistics(Page::HeartRate, 1, 0, 95, 72, "14 Dec 2026"));
        slow.delayMs = 300;
        backend().setOverride("GET", kHrStatistics, slow);
        backend().setOverride("GET", kHrList, answer(readings(Page::HeartRate, 1, {})));
        HeartRatePage page;
        page.resize(1250, 760);
        PeriodStatisticsView *view = page.view();
        QCOMPARE(view->titleLabel()->text(), QStringLiteral("Heart Rate"));
        QCOMPARE(view->tabBar()->count(), 4);
        QCOMPARE((QStringList{view->tabBar()->tabText(0), view->tabBar()->tabText(1), view->tabBar()->tabText(2),
                              view->tabBar()->tabText(3)}),
                 (QStringList{"Today", "Week", "Month", "Year"}));
        QCOMPARE(view->currentTab(), 0);
        // Before the first answer: no figure (not even the unit), no period text.
        QCOMPARE(view->tile(0, 0)->valueText(), QString());
        QCOMPARE(view->durationLabel(0)->text(), QString());

        QVERIFY(waitIdle(*page.state()));
        QVERIFY(waitFor([view] { return view->tile(0, 2)->valueText() == QLatin1String("72bpm"); }));
        for (int tab = 0; tab < 4; ++tab) {
            view->setCurrentTab(tab);
            QCOMPARE(view->tile(tab, 0)->title(), QStringLiteral("Lowest"));
            QCOMPARE(view->tile(tab, 1)->title(), QStringLiteral("Highest"));
            QCOMPARE(view->tile(tab, 2)->title(), QStringLiteral("Average"));
            QCOMPARE(view->tile(tab, 0)->valueText(), QStringLiteral("-"));
            QCOMPARE(view->tile(tab, 1)->valueText(), QStringLiteral("95bpm"));
            QCOMPARE(view->durationLabel(tab)->text(), QStringLiteral("14 Dec 2026"));
            QCOMPARE(view->advisoryButton(tab)->text(), QStringLiteral("What does my heart rate mean?"));
            QCOMPARE(view->advisoryButton(tab)->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(view->advisoryButton(tab)->isEnabled());
            QCOMPARE(view->chart(tab)->spec(), HeartRateCharts::chartSpec(*page.state(), tab + 1));
        }
        // Today without readings: the hours as categories, 60 to 110.
        QCOMPARE(view->chart(0)->categories().size(), 24);
        QCOMPARE(view->chart(0)->valueRange(), (ChartRange{60, 110, 10}));

        // A reload keeps the lists until their answers come: the charts
        // keep their picture meanwhile.
        const ChartSpec before = view->chart(0)->spec();
        const auto line100 = page.state()->todayLine100();
        FakeOverride slowList = answer(readings(Page::HeartRate, 1, {{72, "09:00", "x"}}));
        slowList.held = true;
        backend().setOverride("GET", kHrList, slowList);
        const std::size_t listLoads = backend().requestsTo(kHrList).size();
        page.state()->getChartData();
        QVERIFY(waitFor([&] { return backend().requestsTo(kHrList).size() > listLoads; }));
        QVERIFY(page.state()->isChartLoading());
        QCOMPARE(page.state()->todayLine100(), line100);
        QCOMPARE(view->chart(0)->spec(), before);
        backend().releaseHeld();
        QVERIFY(waitIdle(*page.state()));
        QVERIFY(waitFor([&] { return view->chart(3)->spec() == HeartRateCharts::chartSpec(*page.state(), 4); }));
        QCOMPARE(view->chart(0)->categories(), QStringList{"09:00"});

        backend().clearRequests();
        view->setCurrentTab(2);
        QCOMPARE(view->currentTab(), 2);
        QCOMPARE(view->findChild<QStackedWidget *>()->currentIndex(), 2);
        QTRY_VERIFY(answersHandled());
        QCOMPARE(backend().requests().size(), size_t(0));

        // Not accepted yet: the disclaimer, and nothing is asked.
        view->advisoryButton(2)->click();
        QVERIFY(waitFor([&page] { return page.state()->advisory().openDialog() == AdvisoryFlow::Dialog::Disclaimer; }));
        QCOMPARE(page.state()->advisory().page(), AdvisoryPage::HeartRate);
        QCOMPARE(page.state()->advisory().statistics().month.highest, QStringLiteral("95"));
        QCOMPARE(backend().requests().size(), size_t(0));
        page.state()->advisory().onReject();
    }

    // A tab's widgets are built when the tab is first shown. Every period is
    // loaded from the page's start all the same, and a tab built later shows
    // at once what its period holds; building a tab sends nothing.
    void tabsAreBuiltWhenFirstShown()
    {
        answerInTurn(backend(), kHrStatistics,
                     {answer(statistics(Page::HeartRate, 1, 50, 90, 70, "today")),
                      answer(statistics(Page::HeartRate, 1, 51, 91, 71, "this week")),
                      answer(statistics(Page::HeartRate, 1, 52, 92, 72, "this month")),
                      answer(statistics(Page::HeartRate, 1, 53, 93, 73, "this year"))});
        backend().setOverride("GET", kHrList,
                              answer(readings(Page::HeartRate, 1, {{72, "09:00", "x"}, {75, "10:00", "x"}})));
        HeartRatePage page;
        page.resize(1250, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PeriodStatisticsView *view = page.view();
        QVERIFY(view->isTabBuilt(0));
        for (int tab = 1; tab < 4; ++tab) {
            QVERIFY(!view->isTabBuilt(tab));
            QVERIFY(!view->chart(tab));
            QVERIFY(!view->tile(tab, 0));
        }
        QCOMPARE(page.findChildren<ChartWidget *>().size(), 1);

        QVERIFY(waitIdle(*page.state()));
        const QStringList periods{"1", "2", "3", "4"};
        QCOMPARE(reportTypes(backend().requestsTo(kHrStatistics)), periods);
        QCOMPARE(reportTypes(backend().requestsTo(kHrList)), periods);
        QCOMPARE(reportTypes(backend().requestsTo(kHrStatisticsAi)), periods);
        QCOMPARE(page.findChildren<ChartWidget *>().size(), 1);

        backend().clearRequests();
        const QStringList durations{"today", "this week", "this month", "this year"};
        for (int tab : {2, 1, 3}) {
            view->setCurrentTab(tab);
            QVERIFY(view->isTabBuilt(tab));
            QVERIFY(view->scrollArea(tab)->isVisible());
            QCOMPARE(view->durationLabel(tab)->text(), durations.at(tab));
            QCOMPARE(view->tile(tab, 2)->valueText(), QStringLiteral("%1bpm").arg(70 + tab));
            QCOMPARE(view->chart(tab)->spec(), HeartRateCharts::chartSpec(*page.state(), tab + 1));
            QCOMPARE(view->chart(tab)->categories(), (QStringList{"09:00", "10:00"}));
        }
        QCOMPARE(page.findChildren<ChartWidget *>().size(), 4);
        view->setCurrentTab(0);
        QVERIFY(view->scrollArea(0)->isVisible());
        QCOMPARE(page.findChildren<ChartWidget *>().size(), 4);
        QTest::qWait(50);
        QCOMPARE(backend().requests().size(), size_t(0));
    }

    // A period whose load failed says so: with nothing to show, the error
    // view with the failure's text in place of its content; choosing a
    // period whose load failed asks for it again, and its retry brings it;
    // a reload that fails after figures were shown keeps them and says that
    // they could not be refreshed; a chart that failed beside figures that
    // came has the error view in its place.
    void failedPeriodSaysSo_data() { addLoadFailureRows({"statistics", "statistics and chart", "chart"}); }

    void failedPeriodSaysSo()
    {
        QFETCH(QString, load);
        QFETCH(QString, failure);
        const bool statistics = load.startsWith("statistics");
        const bool chart = load.endsWith("chart");
        const auto fail = [&] {
            if (statistics)
                failRoute(backend(), "GET", kHrStatistics, failure);
            if (chart)
                failRoute(backend(), "GET", kHrList, failure);
        };
        fail();
        HeartRatePage page;
        page.resize(1250, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PeriodStatisticsView *view = page.view();
        QVERIFY(waitIdle(*page.state()));
        const QString text = loadFailureText(failure);
        if (statistics && chart) {
            QTRY_VERIFY(view->errorView(0)->isVisible());
            QCOMPARE(view->errorView(0)->message(), text);
            QVERIFY(!view->scrollArea(0)->isVisible());
            // A later period that the failed pass did not reach, chosen: the
            // error view, and it is asked for again.
            backend().clearRequests();
            view->setCurrentTab(1);
            QVERIFY(view->errorView(1)->isVisible());
            QTRY_VERIFY(!backend().requestsTo(kHrStatistics).empty());
            QVERIFY(waitIdle(*page.state()));
            QTRY_VERIFY(view->errorView(1)->isVisible());
        } else {
            QCoreApplication::processEvents();
            if (statistics) {
                QTRY_VERIFY(view->staleNote(0)->isVisible());
                QCOMPARE(view->staleNote(0)->text(), PeriodStatisticsView::figuresMissingText(text));
            } else {
                QTRY_VERIFY(view->chartErrorView(0)->isVisible());
                QCOMPARE(view->chartErrorView(0)->message(), PeriodStatisticsView::chartMissingText(text));
                QVERIFY(!view->chart(0)->isVisible());
                QVERIFY(!view->staleNote(0)->isVisible());
            }
            QVERIFY(!view->errorView(0)->isVisible());
        }

        // The server back: the retry brings the period.
        answerAgain(backend());
        backend().setOverride("GET", kHrStatistics, answer(statistics_(72)));
        backend().setOverride("GET", kHrList, answer(readings(Page::HeartRate, 1, {{72, "09:00", "x"}})));
        backend().clearRequests();
        if (statistics && chart)
            view->errorView(1)->retryButton()->click();
        else
            view->setCurrentTab(1); // a period whose load failed, chosen
        QVERIFY(waitFor([&] { return !backend().requestsTo(kHrStatistics).empty(); }));
        QVERIFY(waitIdle(*page.state()));
        const int tab = view->currentTab();
        QTRY_VERIFY(view->scrollArea(tab)->isVisible());
        QVERIFY(!view->errorView(tab)->isVisible());
        QVERIFY(!view->staleNote(tab)->isVisible());
        QCOMPARE(view->tile(tab, 2)->valueText(), QStringLiteral("72bpm"));

        // A reload that fails keeps the figures and says so: Today's failure
        // for Today; for a later period its own refusal (a refused period
        // does not stop the statistics' pass), else that the pass stopped
        // before asking for it.
        fail();
        page.state()->onRefreshTick();
        QVERIFY(waitIdle(*page.state()));
        QTRY_VERIFY(view->staleNote(tab)->isVisible());
        const bool refused = failure == LoadFailures::refused || failure == LoadFailures::refused403;
        const bool ownFailure = tab == 0 || (refused && statistics);
        const QString reloadFailure = ownFailure ? text : PeriodPageState::notAskedText(1);
        QCOMPARE(view->staleNote(tab)->text(), PeriodStatisticsView::notRefreshedText(reloadFailure));
        QVERIFY(!view->errorView(tab)->isVisible());
        QCOMPARE(view->tile(tab, 2)->valueText(), QStringLiteral("72bpm"));
        answerAgain(backend());
    }

    // The figures answered and the chart's list alone failed, or the other
    // way round: the chart's place has the error view with "Retry" (no empty
    // chart frame), a figure that did not come stays blank (no bare "bpm").
    void oneLoadFails_data() { addOneLoadFailsRows(); }

    void oneLoadFails()
    {
        QFETCH(bool, chartFails);
        QFETCH(QString, failure);
        checkOneLoadFailed<HeartRatePage>(backend(), chartFails, failure, kHrStatistics, answer(statistics_(72)),
                                          kHrList, answer(readings(Page::HeartRate, 1, {{72, "09:00", "x"}})));
    }

    // The first load waits: the loading indicator in the chart's place,
    // blank tiles; then the chart and the figures.
    void firstLoadWaits()
    {
        checkFirstLoadWaits<HeartRatePage>(backend(), kHrStatistics, answer(statistics_(72)), kHrList,
                                           answer(readings(Page::HeartRate, 1, {{72, "09:00", "x"}})));
    }

    // The page's dozen loads (three for each period) go over the few
    // connections Qt keeps per host, each connection carrying request after
    // request. (Before, every request opened one of its own: against the
    // real server a TLS handshake each.)
    void loadsShareAFewConnections()
    {
        HeartRatePage page;
        QVERIFY(waitIdle(*page.state()));
        const std::size_t requests = backend().requests().size();
        QVERIFY2(requests >= 12, qPrintable(QString::number(requests)));
        const std::size_t connectionsPerHost = 6; // Qt's, for HTTP/1.1
        QVERIFY2(backend().connectionCount() <= connectionsPerHost,
                 qPrintable(QStringLiteral("%1 requests over %2 connections")
                                .arg(requests)
                                .arg(backend().connectionCount())));
    }

    void routerOpensThePage()
    {
        std::unique_ptr<QWidget> page(PageRouter::createPage(PageKind::HeartRate));
        QVERIFY(qobject_cast<HeartRatePage *>(page.get()));
    }
};

QTEST_MAIN(HeartRatePageTest)
#include "tst_heartratepage.moc"
