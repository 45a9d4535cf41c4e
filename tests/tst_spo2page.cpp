// The SpO2 page: the value axis (range and labels) per tab and chart variant,
// the series colour chosen by the period's remark and tooltips as tables from
// the page's rules; the chart built from a loaded state (with its category
// labels and empty points) and drawn by the chart component; the page's widgets over
// real HTTP against the fake back end; and the router's page.

#include "tst_periodstatistics_support.h"

#include "pages/PageRouter.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"
#include "pages/readingdesktop/heartrate/StatisticsTile.h"
#include "pages/readingdesktop/spo2/SPO2Charts.h"
#include "pages/readingdesktop/spo2/SPO2Page.h"
#include "pages/readingdesktop/spo2/SPO2PageState.h"
#include "widgets/ChartWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace PeriodTest;

// Qt Test cases for the SpO2 page, each run against a fresh Session that init creates and cleanup
// drops. Data-driven pairs feed tables of inputs to SPO2Charts' free functions (axis minimum,
// value axis, axis label, series colour, tooltip). chartFromState queues back-end answers, waits
// for an SPO2PageState to settle, then passes its chart specs to a ChartWidget and reads back the
// range, labels and tooltips. page drives the whole SPO2Page over FakeBackend overrides, and the
// failing and slow load cases hand their endpoints and answers to shared helpers.
class Spo2PageTest : public QObject
{
    Q_OBJECT

private:
    // Owns the fake back end for one test only; recreating it per test keeps answers queued by one
    // test from reaching the next.
    std::unique_ptr<Session> m_session;
    // Dereferences m_session, so it is usable only between init and cleanup.
    FakeBackend &backend() { return m_session->backend(); }

private slots:
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup()
    {
        // Runs while m_session still holds the back end; after the reset the reference from
        // backend() would dangle.
        answerAgain(backend());
        m_session.reset();
    }

    void axisBounds_data()
    {
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("minimum");
        // Each row maps a period's lowest reading to the axis minimum. The 70 row's result, 60, is
        // the same bound valueAxis uses when there are no readings.
        QTest::newRow("95") << 95 << 80;
        QTest::newRow("90") << 90 << 80;
        QTest::newRow("88") << 88 << 60;
        QTest::newRow("0") << 0 << -20;
        QTest::newRow("70: the fixed minimum without readings") << 70 << 60;
        QTest::newRow("100") << 100 << 80;
        QTest::newRow("110") << 110 << 100;
    }

    void axisBounds()
    {
        QFETCH(int, lowest);
        QFETCH(int, minimum);
        QCOMPARE(SPO2Charts::minimum(lowest), minimum);
    }

    void valueAxis_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("hasReadings");
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QVariant>("minimum"); // invalid: automatic
        QTest::addColumn<QVariant>("maximum");

        // Today's maximum is highest plus 10 but never under 110: 99 gives 110, 104 gives 114.
        QTest::newRow("Today 95 / 99") << 1 << true << "95" << "99" << QVariant(80.0) << QVariant(110.0);
        QTest::newRow("Today 88 / 104") << 1 << true << "88" << "104" << QVariant(60.0) << QVariant(114.0);
        QTest::newRow("Today 90 / 100") << 1 << true << "90" << "100" << QVariant(80.0) << QVariant(110.0);
        // A lowest of 0 still counts as a number and pulls the minimum down to -20.
        QTest::newRow("Today lowest 0") << 1 << true << "0" << "0" << QVariant(-20.0) << QVariant(110.0);
        // Empty figures on Today fall back to the fixed 80 to 110 instead of an automatic range.
        QTest::newRow("Today before its statistics") << 1 << true << "" << "" << QVariant(80.0) << QVariant(110.0);
        // For periods 2 to 4 the maximum is highest plus 10 with no floor (98 gives 108), and
        // empty figures leave both bounds unset.
        for (int period = 2; period <= 4; ++period) {
            QTest::addRow("period %d 95 / 98", period) << period << true << "95" << "98" << QVariant(80.0)
                                                       << QVariant(108.0);
            QTest::addRow("period %d 90 / 100", period) << period << true << "90" << "100" << QVariant(80.0)
                                                        << QVariant(110.0);
            QTest::addRow("period %d before its statistics: automatic", period)
                << period << true << "" << "" << QVariant() << QVariant();
        }
        // hasReadings false overrides the figures: every period gets 60 to 110, whatever lowest
        // and highest hold.
        for (int period = 1; period <= 4; ++period)
            QTest::addRow("period %d without readings", period)
                << period << false << "95" << "98" << QVariant(60.0) << QVariant(110.0);
        // Absent values ("null") count as no statistics, never as a number.
        QTest::newRow("Today lowest null") << 1 << true << "null" << "99" << QVariant(80.0) << QVariant(110.0);
        QTest::newRow("Week highest null") << 2 << true << "95" << "null" << QVariant() << QVariant();
    }

    void valueAxis()
    {
        QFETCH(int, period);
        QFETCH(bool, hasReadings);
        QFETCH(QString, lowest);
        QFETCH(QString, highest);
        QFETCH(QVariant, minimum);
        QFETCH(QVariant, maximum);
        // lowest and highest go in as strings, as the state keeps them, so an empty string and
        // "null" stay distinct from numbers.
        const SPO2Charts::ValueAxis axis = SPO2Charts::valueAxis(period, hasReadings, lowest, highest);
        // Maps the table's QVariant to the std::optional<double> the axis holds; an invalid
        // QVariant means nullopt.
        const auto optional = [](const QVariant &v) { return v.isValid() ? std::optional(v.toDouble()) : std::nullopt; };
        QCOMPARE(axis.minimum, optional(minimum));
        QCOMPARE(axis.maximum, optional(maximum));
    }

    void axisLabel_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("90") << 90.0 << "90 %";
        QTest::newRow("100") << 100.0 << "100 %";
        // Only the 90 and 100 lines get text; other values, the axis ends 80 and 110 among them,
        // return an empty label.
        QTest::newRow("80") << 80.0 << "";
        QTest::newRow("110") << 110.0 << "";
        // 90.7 yields the same text as 90, so the fraction is cut off rather than rounded.
        QTest::newRow("90.7, taken whole") << 90.7 << "90 %";
    }

    void axisLabel()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SPO2Charts::axisLabel(value), text);
    }

    void seriesColour_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QColor>("colour");
        const QColor normal = QColor::fromRgba(0x69ACAEEC);
        const QColor remarked = QColor::fromRgba(0xFFDB7402);
        QTest::newRow("Today without remark") << 1 << "" << normal;
        QTest::newRow("Today with a remark") << 1 << "3 readings under 90 %" << remarked;
        // Unlike in valueAxis, the literal "null" is not treated as absent here: any non-empty
        // remark picks the remarked colour.
        QTest::newRow("Today with null") << 1 << "null" << remarked;
        QTest::newRow("Week with a remark") << 2 << "low" << remarked;
        QTest::newRow("Week without") << 2 << "" << normal;
        // Period 3 keeps the normal colour whatever its remark says.
        QTest::newRow("Month with a remark: never") << 3 << "low" << normal;
        QTest::newRow("Year with a remark") << 4 << "low" << remarked;
        QTest::newRow("Year without") << 4 << "" << normal;
    }

    void seriesColour()
    {
        QFETCH(int, period);
        QFETCH(QString, remark);
        QFETCH(QColor, colour);
        QCOMPARE(SPO2Charts::seriesColor(period, remark), colour);
    }

    void tooltip_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("header");
        QTest::newRow("97.6: the fraction dropped") << 97.6 << "97 %";
        QTest::newRow("100") << 100.0 << "100 %";
        // The header truncates toward zero before adding " %": 89.99 gives 89, not 90.
        QTest::newRow("89.99") << 89.99 << "89 %";
    }

    void tooltip()
    {
        QFETCH(double, value);
        QFETCH(QString, header);
        // The point's label becomes the tooltip body unchanged; the third field is left empty.
        const ChartTooltipText text = SPO2Charts::tooltip(ChartPoint{QStringLiteral("Mon 8 Dec"), value, QString()});
        QCOMPARE(text.header, header);
        QCOMPARE(text.text, QStringLiteral("Mon 8 Dec"));
    }

    // The charts of a loaded state: the remark's colour, the ranges, the
    // labels and the tooltips as the chart component draws them.
    void chartFromState()
    {
        // Statistics answers are served one per request in the order listed, and the checks below
        // show they land on Today, Week, Month and Year in turn. The last answer sends nulls for
        // every field, which the state keeps as the text "null".
        answerInTurn(
            backend(), kSpo2Statistics,
            {answer(statistics(Page::Spo2, 1, 88, 104, 96, "14 Dec 2026", "2 readings under 90 %")),
             answer(statistics(Page::Spo2, 1, 95, 98, 97, "08 Dec - 14 Dec 2026", "")),
             answer(statistics(Page::Spo2, 1, 90, 100, 97, "01 Dec - 14 Dec 2026", "1 reading under 90 %")),
             answer(statistics(Page::Spo2, 1, nullptr, nullptr, nullptr, nullptr, nullptr))});
        // Only two list answers are queued, Today's minute readings and then the week's; each
        // holds a 0 reading that becomes an empty point.
        answerInTurn(backend(), kSpo2List,
                     {answer(readings(Page::Spo2, 1, {{97, "09:00", "a"}, {0, "09:01", "b"}, {89, "09:02", "c"}})),
                      answer(readings(Page::Spo2, 1, {{97, "Mon 8 Dec", "x"}, {0, "Mon 8 Dec 01:00", "x"},
                                                      {96, "Mon 8 Dec 02:00", "x"}}))});
        SPO2PageState state;
        // Waits until the state has finished loading. QVERIFY makes a timeout fail the test
        // instead of checking half-filled figures.
        QVERIFY(waitIdle(state));
        QCOMPARE(state.todayRemark(), QStringLiteral("2 readings under 90 %"));
        QCOMPARE(state.weekRemark(), QString());
        QCOMPARE(state.monthLowest(), QStringLiteral("90"));
        QCOMPARE(state.current(3).remark, QString());
        QCOMPARE(state.yearRemark(), QStringLiteral("null"));

        // Series 0 holds Today's readings. Its remark gives it the remarked colour, and the 0
        // reading leaves a gap in it.
        const ChartSpec today = SPO2Charts::chartSpec(state, 1);
        QCOMPARE(today.series[0].color, QColor::fromRgba(0xFFDB7402));
        QCOMPARE(today.series[0].emptyPointMode, ChartEmptyPointMode::Gap);
        // Series 1 to 3 are flat lines at 100, 90 and 90; the last is fully transparent.
        QCOMPARE(today.series[1].points.first().value, std::optional(100.0));
        QCOMPARE(today.series[2].points.first().value, std::optional(90.0));
        QCOMPARE(today.series[3].points.first().value, std::optional(90.0));
        QCOMPARE(today.series[3].color.alpha(), 0);
        ChartWidget chart;
        chart.resize(900, 360);
        chart.setSpec(today);
        // 60 and 114 are valueAxis's bounds for Today's lowest 88 and highest 104.
        QCOMPARE(chart.valueRange(), (ChartRange{60, 114, 10}));
        // As axisLabel decides, only 90 and 100 carry text.
        QCOMPARE(chart.valueLabels(), (QList<ChartValueLabel>{{90, "90 %"}, {100, "100 %"}}));
        // showTooltip(series, point): point 2 of series 0 is the 89 reading at 09:02.
        QVERIFY(chart.showTooltip(0, 2));
        QCOMPARE(chart.visibleTooltip(), std::optional(ChartTooltipText{"89 %", "09:02"}));
        // The flat line series gives no tooltip, so showTooltip returns false.
        QVERIFY(!chart.showTooltip(2, 0));

        // The week: its readings joined over the empty point, 80 to 108.
        const ChartSpec week = SPO2Charts::chartSpec(state, 2);
        QCOMPARE(week.series[0].color, QColor::fromRgba(0x69ACAEEC));
        // Week uses Drop where Today uses Gap.
        QCOMPARE(week.series[0].emptyPointMode, ChartEmptyPointMode::Drop);
        chart.setSpec(week);
        // The week's lowest 95 gives a floor of 80, and its highest 98 plus 10 gives 108.
        QCOMPARE(chart.valueRange(), (ChartRange{80, 108, 10}));

        // Month and year: the last list answer was the week's; they hold its
        // points too, and the year without statistics takes the automatic
        // range with the same two labels.
        const ChartSpec year = SPO2Charts::chartSpec(state, 4);
        QCOMPARE(year.series[0].color, QColor::fromRgba(0xFFDB7402)); // the remark "null"
        // The year's statistics were all null, so both bounds stay unset.
        QVERIFY(!year.valueAxis.minimum && !year.valueAxis.maximum);
        // The Month, whose remark came back empty, keeps the normal colour.
        QCOMPARE(SPO2Charts::chartSpec(state, 3).series[0].color, QColor::fromRgba(0x69ACAEEC));
    }

    void page()
    {
        // Overrides answer every GET to these endpoints with the same reply, so all four tabs show
        // lowest 0, highest 99 and average 97.
        backend().setOverride("GET", kSpo2Statistics, answer(statistics(Page::Spo2, 1, 0, 99, 97, "14 Dec 2026")));
        backend().setOverride("GET", kSpo2List, answer(readings(Page::Spo2, 1, {})));
        SPO2Page page;
        page.resize(1250, 760);
        PeriodStatisticsView *view = page.view();
        QCOMPARE(view->titleLabel()->text(), QStringLiteral("SPO2"));
        QCOMPARE(view->tabBar()->tabText(3), QStringLiteral("Year"));
        // Before the load completes, the average tile is blank.
        QCOMPARE(view->tile(0, 2)->valueText(), QString());

        QVERIFY(waitIdle(*page.state()));
        // The tiles change only after the state settles, so the test polls instead of comparing at
        // once.
        QVERIFY(waitFor([view] { return view->tile(0, 2)->valueText() == QLatin1String("97%"); }));
        for (int tab = 0; tab < 4; ++tab) {
            view->setCurrentTab(tab);
            // A lowest of 0 shows as "-" rather than "0%".
            QCOMPARE(view->tile(tab, 0)->valueText(), QStringLiteral("-"));
            QCOMPARE(view->tile(tab, 1)->valueText(), QStringLiteral("99%"));
            QCOMPARE(view->durationLabel(tab)->text(), QStringLiteral("14 Dec 2026"));
            QCOMPARE(view->advisoryButton(tab)->text(), QStringLiteral("What does my spo2 mean?"));
            QCOMPARE(view->advisoryButton(tab)->cursor().shape(), Qt::PointingHandCursor);
            // Each tab's chart holds exactly the spec SPO2Charts builds for its period, the tab
            // index plus one.
            QCOMPARE(view->chart(tab)->spec(), SPO2Charts::chartSpec(*page.state(), tab + 1));
        }
        // Even with an empty list, the year has 12 category labels.
        QCOMPARE(view->chart(3)->categoryLabels().size(), 12);
        // Without readings every placeholder label is drawn, the month's 31
        // included, and none touches its neighbour.
        ChartWidget *month = view->chart(2);
        QCOMPARE(month->categoryLabels().size(), 31);
        QCOMPARE(month->categoryLabels(), month->categories());
        const QList<QPolygonF> outlines = month->categoryLabelOutlines();
        // Each outline is compared only with the one before it.
        for (qsizetype i = 1; i < outlines.size(); ++i)
            QVERIFY(!outlines.at(i).intersects(outlines.at(i - 1)));

        // Cleared so the count below sees only requests caused by the click.
        backend().clearRequests();
        view->advisoryButton(3)->click();
        QVERIFY(waitFor([&page] { return page.state()->advisory().openDialog() == AdvisoryFlow::Dialog::Disclaimer; }));
        QCOMPARE(page.state()->advisory().page(), AdvisoryPage::Spo2);
        // Opening the disclaimer sends no back-end request.
        QCOMPARE(backend().requests().size(), size_t(0));
        // Dismisses the disclaimer before the page goes out of scope.
        page.state()->advisory().onReject();
    }

    // The figures answered and the chart's list alone failed, or the other
    // way round: the chart's place has the error view with "Retry" (no empty
    // chart frame), a figure that did not come stays blank (no bare "%").
    void oneLoadFails_data() { addOneLoadFailsRows(); }

    void oneLoadFails()
    {
        QFETCH(bool, chartFails);
        QFETCH(QString, failure);
        // The helper receives each endpoint with a successful answer; chartFails chooses which of
        // the two loads the failure replaces.
        checkOneLoadFailed<SPO2Page>(backend(), chartFails, failure, kSpo2Statistics,
                                     answer(statistics(Page::Spo2, 1, 94, 99, 97, "today")), kSpo2List,
                                     answer(readings(Page::Spo2, 1, {{97, "09:00", "x"}})));
    }

    // The first load waits: the loading indicator in the chart's place,
    // blank tiles; then the chart and the figures.
    void firstLoadWaits()
    {
        // Uses the same endpoints and answers as oneLoadFails, this time handed to the helper for
        // the waiting first load.
        checkFirstLoadWaits<SPO2Page>(backend(), kSpo2Statistics,
                                      answer(statistics(Page::Spo2, 1, 94, 99, 97, "today")), kSpo2List,
                                      answer(readings(Page::Spo2, 1, {{97, "09:00", "x"}})));
    }

    void routerOpensThePage()
    {
        // Wrapped in unique_ptr so the page is deleted when the test ends.
        std::unique_ptr<QWidget> page(PageRouter::createPage(PageKind::SPO2));
        // qobject_cast gives null unless the widget is an SPO2Page.
        QVERIFY(qobject_cast<SPO2Page *>(page.get()));
    }
};

QTEST_MAIN(Spo2PageTest)
#include "tst_spo2page.moc"
