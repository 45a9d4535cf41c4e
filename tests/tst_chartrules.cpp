// The chart rules as tables (whole-number parsing, number texts, categories,
// empty-point segmentation, automatic and fixed value ranges, labels), the
// live page's three chart descriptions, and the chart widget's promises:
// equal data rebuilds nothing, new points are handed over without a rebuild,
// gaps split a series, tooltips show and hide, and off-screen rendering.

#include "pages/readingdesktop/live/LiveCharts.h"
#include "widgets/ChartAlignment.h"
#include "widgets/ChartRules.h"
#include "widgets/ChartWidget.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPointer>
#include <QtTest>

using livepage::ChartDataWeek;
using livepage::ChartDataWeek1;

// Pins the chart rules, the live page's chart builders and the chart widget by asserting results
// rather than looking at drawings. Helpers in the anonymous namespace turn plain value lists into
// chart points, into minute-by-minute days with reference lines, or into one-series specs. Other
// helpers turn results back into comparable lists of category indexes or label texts. Table-driven
// slots fill rows in their _data partner and read them back with QFETCH, so the optional and enum
// column types are declared as metatypes here. Widget slots read the widget's counters of series
// builds, point updates and measured label layouts to prove that a redraw does no more work than
// its change needs.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<LiveCharts::FixedRange>)
Q_DECLARE_METATYPE(ChartEmptyPointMode)

namespace {

using Runs = QList<QList<int>>; // category indexes of each drawn run

// A list of points from values; 0 stands for an empty point.
QList<ChartPoint> valuePoints(const QList<double> &values)
{
    // Each point's category is its index as text, so category i sits at x = i in the segments that
    // runsOf reads back; the third field is left default.
    QList<ChartPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({QString::number(i), ChartRules::emptyIfZero(values.at(i)), {}});
    return points;
}

// Reduces segments to the category indexes of their points and drops y, so a table can state the
// expected runs as plain integer lists; x holds a whole category index, so the int cast loses
// nothing.
Runs runsOf(const ChartRules::Segments &segments)
{
    Runs runs;
    for (const ChartRules::Segment &segment : segments) {
        QList<int> run;
        for (const QPointF &point : segment)
            run.append(int(point.x()));
        runs.append(run);
    }
    return runs;
}

// The hours "0" to "23" with one value: a reference line of a day without readings.
QList<ChartDataWeek> hourLine(double value)
{
    // Both text fields carry the bare hour number, unlike minuteDay's "HH:MM" texts.
    QList<ChartDataWeek> line;
    for (int hour = 0; hour < 24; ++hour)
        line.append({QString::number(hour), QString::number(hour), value});
    return line;
}

QString minuteLabel(int minute)
{
    // Zero-pads hours and minutes to two digits: minute 90 gives "01:30" and minute 1380 gives
    // "23:00".
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

// A day of minute readings with the given values and a reference line per value.
struct Day
{
    // The readings, one per minute in order; each reference line has a point at every minute of
    // the readings, so lines and readings share their categories.
    QList<ChartDataWeek> points;
    QList<ChartDataWeek> line60, line80, line90, line100;
};

Day minuteDay(const QList<double> &values)
{
    Day day;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // One label feeds both text fields, so the readings and all four lines use the same minute
        // categories.
        const QString x = minuteLabel(int(i));
        day.points.append({x, x, values.at(i)});
        day.line60.append({x, x, 60});
        day.line80.append({x, x, 80});
        day.line90.append({x, x, 90});
        day.line100.append({x, x, 100});
    }
    return day;
}

// Keeps only the texts, so a comparison ignores the positions the labels carry.
QStringList labelTexts(const QList<ChartValueLabel> &labels)
{
    QStringList texts;
    for (const ChartValueLabel &label : labels)
        texts.append(label.text);
    return texts;
}

ChartSpec simpleSpec(const QList<double> &values, ChartSeriesKind kind = ChartSeriesKind::Line,
                     ChartEmptyPointMode mode = ChartEmptyPointMode::Gap)
{
    // A value-axis interval of 10 fixes the step, so the automatic range follows from the values
    // alone: {60, 70, 80} gives 50 to 90.
    ChartSpec spec;
    ChartSeriesSpec series;
    series.kind = kind;
    series.points = valuePoints(values);
    series.emptyPointMode = mode;
    spec.series = {series};
    spec.valueAxis.interval = 10;
    return spec;
}

// Counts the chart's Qt series of one type, which tells how many runs a gapped series was split
// into.
int countSeries(QChart *chart, QAbstractSeries::SeriesType type)
{
    int count = 0;
    for (QAbstractSeries *series : chart->series())
        count += series->type() == type ? 1 : 0;
    return count;
}

} // namespace

// One slot per case; Qt Test runs the private slots in declaration order, and runs a slot with a
// _data partner once per row.
class TestChartRules : public QObject
{
    Q_OBJECT

private slots:
    void parseWholeNumber_data();
    void parseWholeNumber();
    void formatNumber_data();
    void formatNumber();
    void emptyIfZero();
    void categoriesKeepFirstAppearance();
    void segments_data();
    void segments();
    void withoutFlatInterior_data();
    void withoutFlatInterior();
    void automaticRange_data();
    void automaticRange();
    void valueRangeOfSpec();
    void valueLabels();
    void labelledCategories_data();
    void labelledCategories();

    // The live page's range and label rules, and the specs it builds for its heart-rate, SpO2 and
    // sedentary charts.
    void liveRange_data();
    void liveRange();
    void axisLabels_data();
    void axisLabels();
    void heartRateChartWithoutReadings();
    void heartRateChartWithReadings();
    void spo2ChartWithStatistics();
    void sedentaryChart();
    void statisticsThatAreNotNumbersNeverBreakTheChart_data();
    void statisticsThatAreNotNumbersNeverBreakTheChart();

    // The widget: what a new spec costs, how runs become Qt series, how labels and plots are laid
    // out, tooltips, rendering and wheel events.
    void equalSpecRebuildsNothing();
    void newPointsReplaceWithoutRebuild();
    void gapsSplitSeriesAndDropsJoinThem();
    void rebuildsLeaveNoSeriesBehind();
    void alignedChartsShareTheirPlot();
    void liveChartsOnTheWidget();
    void categoryLabelsMakeRoom_data();
    void categoryLabelsMakeRoom();
    void categoryLayoutIsKeptUntilLabelsOrSizeChange();
    void tooltips();
    void tapShowsTooltip();
    void renderToImage();
    void wheelIsLeftToThePage();
};

// Only an optional sign and digits parse, with blanks allowed around them; a decimal point (even
// in "85.0"), letters, an inner blank or a value beyond qint64 give no result.
void TestChartRules::parseWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("expected");
    QTest::newRow("digits") << "85" << std::optional<qint64>(85);
    QTest::newRow("blanks around") << " 95 " << std::optional<qint64>(95);
    QTest::newRow("plus") << "+7" << std::optional<qint64>(7);
    QTest::newRow("negative") << "-3" << std::optional<qint64>(-3);
    QTest::newRow("zero") << "0" << std::optional<qint64>(0);
    QTest::newRow("empty") << "" << std::optional<qint64>();
    QTest::newRow("null") << "null" << std::optional<qint64>();
    QTest::newRow("fraction") << "85.5" << std::optional<qint64>();
    QTest::newRow("whole real") << "85.0" << std::optional<qint64>();
    QTest::newRow("trailing letters") << "12abc" << std::optional<qint64>();
    QTest::newRow("sign alone") << "-" << std::optional<qint64>();
    QTest::newRow("inner blank") << "1 2" << std::optional<qint64>();
    // Twenty nines exceed the qint64 maximum of about 9.22e18, so overflow must yield no value
    // rather than a wrapped number.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << std::optional<qint64>();
}

void TestChartRules::parseWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, expected);
    // QCOMPARE on std::optional compares presence and value together, so an unexpected 0 differs
    // from no value.
    QCOMPARE(ChartRules::parseWholeNumber(text), expected);
}

// A zero fraction is dropped and negative zero prints as "0". Binary noise is rounded away: 0.1 +
// 0.2 is 0.30000000000000004 as a double, yet it must print "0.3".
void TestChartRules::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 4.0 << "4";
    QTest::newRow("half") << 1.5 << "1.5";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -20.0 << "-20";
    QTest::newRow("float noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("large") << 1200.0 << "1200";
}

void TestChartRules::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ChartRules::formatNumber(value), expected);
}

void TestChartRules::emptyIfZero()
{
    // Negative zero compares equal to zero, so it is empty too; any nonzero value, fraction or
    // negative, stays.
    QCOMPARE(ChartRules::emptyIfZero(0.0), std::optional<double>());
    QCOMPARE(ChartRules::emptyIfZero(-0.0), std::optional<double>());
    QCOMPARE(ChartRules::emptyIfZero(0.5), std::optional<double>(0.5));
    QCOMPARE(ChartRules::emptyIfZero(-2), std::optional<double>(-2));
}

void TestChartRules::categoriesKeepFirstAppearance()
{
    // The first series has category "b" twice; only its first appearance creates a category, so
    // the expected list has four entries, not five.
    ChartSeriesSpec first;
    first.points = {{"b", 1, {}}, {"a", 2, {}}, {"b", 3, {}}};
    ChartSeriesSpec second;
    // The empty point "a" names a category that already exists; "c" and "d" are appended after the
    // first series' categories, in the order they first appear.
    second.points = {{"c", 1, {}}, {"a", std::nullopt, {}}, {"d", 4, {}}};
    QCOMPARE(ChartRules::categories({first, second}), (QStringList {"b", "a", "c", "d"}));

    // A point sits at its category's index, whatever its place in its list.
    const QStringList categories = ChartRules::categories({first, second});
    // Drop mode skips the empty "a"; "c" and "d" land at their category indexes 2 and 3, not at
    // their list positions 0 and 2.
    const ChartRules::Segments placed = ChartRules::segments(second.points, categories, ChartEmptyPointMode::Drop);
    QCOMPARE(runsOf(placed), (Runs {{2, 3}}));
}

void TestChartRules::segments_data()
{
    // Gap ends a run at each empty point, and Drop joins the values on either side. Empty points
    // at either end never open a run, and a list with no value gives no run at all.
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<ChartEmptyPointMode>("mode");
    QTest::addColumn<Runs>("expected");
    const auto gap = ChartEmptyPointMode::Gap;
    const auto drop = ChartEmptyPointMode::Drop;
    QTest::newRow("no empty point") << QList<double> {5, 6, 7} << gap << Runs {{0, 1, 2}};
    QTest::newRow("gap in the middle") << QList<double> {5, 0, 7, 8} << gap << Runs {{0}, {2, 3}};
    QTest::newRow("drop in the middle") << QList<double> {5, 0, 7, 8} << drop << Runs {{0, 2, 3}};
    // Values sit at 1, 2 and 5: Gap splits them at the empties 3 and 4 into {1, 2} and {5}, while
    // Drop keeps one run across them.
    QTest::newRow("gap, empty ends and a run of empties")
        << QList<double> {0, 5, 6, 0, 0, 9, 0} << gap << Runs {{1, 2}, {5}};
    QTest::newRow("drop, empty ends and a run of empties")
        << QList<double> {0, 5, 6, 0, 0, 9, 0} << drop << Runs {{1, 2, 5}};
    QTest::newRow("all empty, gap") << QList<double> {0, 0} << gap << Runs {};
    QTest::newRow("all empty, drop") << QList<double> {0, 0} << drop << Runs {};
    QTest::newRow("nothing") << QList<double> {} << gap << Runs {};
    // Negative zero counts as empty here too, through emptyIfZero in valuePoints.
    QTest::newRow("negative zero is empty") << QList<double> {3, -0.0, 4} << gap << Runs {{0}, {2}};
    QTest::newRow("a fraction is a value") << QList<double> {3, 0.5, 4} << gap << Runs {{0, 1, 2}};
}

void TestChartRules::segments()
{
    QFETCH(QList<double>, values);
    QFETCH(ChartEmptyPointMode, mode);
    QFETCH(Runs, expected);
    const QList<ChartPoint> points = valuePoints(values);
    ChartSeriesSpec series;
    series.points = points;
    // Categories come from the same points, so index i is category i and each point's x should
    // equal its value's position in the input.
    const ChartRules::Segments segments = ChartRules::segments(points, ChartRules::categories({series}), mode);
    QCOMPARE(runsOf(segments), expected);
    // Besides the runs, each point's y must be the input value at its x, so no value is moved,
    // scaled or swapped.
    for (const ChartRules::Segment &segment : segments) {
        for (const QPointF &point : segment)
            QCOMPARE(point.y(), values.at(qsizetype(point.x())));
    }
}

// Inside a run of equal y values, only the run's first and last points are needed to draw it; the
// rows pin that every other point, and any segment too short to trim, stays.
void TestChartRules::withoutFlatInterior_data()
{
    using Points = QList<QPointF>;
    QTest::addColumn<Points>("segment");
    QTest::addColumn<Points>("expected");
    QTest::newRow("a flat line keeps its ends") << Points {{0, 100}, {1, 100}, {2, 100}, {3, 100}}
                                                << Points {{0, 100}, {3, 100}};
    // Indexes 1 to 3 share y 7, so only index 2 goes; indexes 4 and 5 share y 2 but form a run of
    // two with no interior.
    QTest::newRow("flat runs inside a curve")
        << Points {{0, 5}, {1, 7}, {2, 7}, {3, 7}, {4, 2}, {5, 2}}
        << Points {{0, 5}, {1, 7}, {3, 7}, {4, 2}, {5, 2}};
    QTest::newRow("no flat run") << Points {{0, 1}, {1, 2}, {2, 3}} << Points {{0, 1}, {1, 2}, {2, 3}};
    QTest::newRow("two points") << Points {{0, 1}, {1, 1}} << Points {{0, 1}, {1, 1}};
    // The row expects all three points kept when x goes back from 2 to 1, even though every y is
    // equal.
    QTest::newRow("going back keeps every point") << Points {{0, 1}, {2, 1}, {1, 1}} << Points {{0, 1}, {2, 1}, {1, 1}};
}

void TestChartRules::withoutFlatInterior()
{
    QFETCH(QList<QPointF>, segment);
    QFETCH(QList<QPointF>, expected);
    QCOMPARE(ChartRules::withoutFlatInterior(segment), expected);
}

// The rows take the lowest and highest value and a step. The range reaches out to whole steps,
// plus another step when a value is on or close to the bound it rounds to: 47 gives 40 but 61
// gives 50, and 136 gives 140 but 138 gives 150.
void TestChartRules::automaticRange_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("interval");
    QTest::addColumn<ChartRange>("expected");
    QTest::newRow("heart-rate lines alone") << 60.0 << 100.0 << 10.0 << ChartRange {50, 110, 10};
    QTest::newRow("readings beyond the lines") << 47.0 << 136.0 << 10.0 << ChartRange {40, 140, 10};
    QTest::newRow("top reading close under a bound") << 47.0 << 138.0 << 10.0 << ChartRange {40, 150, 10};
    QTest::newRow("close under a bound") << 61.0 << 99.0 << 10.0 << ChartRange {50, 110, 10};
    QTest::newRow("spo2 lines alone") << 80.0 << 100.0 << 10.0 << ChartRange {70, 110, 10};
    // A single value of 240 with step 240 spans 0 to 480, one step on each side.
    QTest::newRow("sedentary line alone") << 240.0 << 240.0 << 240.0 << ChartRange {0, 480, 240};
    QTest::newRow("sedentary over the day") << 3.0 << 1250.0 << 240.0 << ChartRange {0, 1440, 240};
    // 2 rounds down to 0, which is close enough to take another step below, yet the row expects
    // the range of positive values to stop at zero.
    QTest::newRow("never below zero for positive values") << 2.0 << 30.0 << 10.0 << ChartRange {0, 40, 10};
    QTest::newRow("negative values") << -12.0 << 6.0 << 10.0 << ChartRange {-20, 10, 10};
    // An interval of 0 asks for a step to be picked: 0 to 100 gets step 20 and a top of 120, and a
    // single value of 5 gets step 1 and a range of 4 to 6.
    QTest::newRow("picked interval") << 0.0 << 100.0 << 0.0 << ChartRange {0, 120, 20};
    QTest::newRow("one value, picked interval") << 5.0 << 5.0 << 0.0 << ChartRange {4, 6, 1};
}

void TestChartRules::automaticRange()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, interval);
    QFETCH(ChartRange, expected);
    // The fields are compared one by one, so a failure names the field that differs.
    const ChartRange range = ChartRules::automaticRange(low, high, interval);
    QCOMPARE(range.minimum, expected.minimum);
    QCOMPARE(range.maximum, expected.maximum);
    QCOMPARE(range.interval, expected.interval);
}

void TestChartRules::valueRangeOfSpec()
{
    // With values 72 and 95 and the hidden line at 60, the range is 50 to 100: 60 sits on a bound
    // and gains a step, and 95 rounds up to 100.
    ChartSpec spec = simpleSpec({72, 0, 95});
    ChartSeriesSpec hidden;
    hidden.color = Qt::transparent;
    hidden.points = valuePoints({60, 60, 60});
    spec.series.append(hidden);
    // Transparent series count; empty points do not.
    QCOMPARE(ChartRules::valueRange(spec), (ChartRange {50, 100, 10}));

    // A fixed minimum or maximum replaces only its own end of the automatic range; the step stays
    // 10.
    spec.valueAxis.minimum = 40;
    QCOMPARE(ChartRules::valueRange(spec), (ChartRange {40, 100, 10}));
    spec.valueAxis.maximum = 150;
    QCOMPARE(ChartRules::valueRange(spec), (ChartRange {40, 150, 10}));

    // A spec with no series still yields a range of one step from zero, here 0 to 10.
    ChartSpec nothing;
    nothing.valueAxis.interval = 10;
    QCOMPARE(ChartRules::valueRange(nothing), (ChartRange {0, 10, 10}));
}

void TestChartRules::valueLabels()
{
    // Labels whose callback text is empty are left out, so only the multiples of 20 between 50 and
    // 110 remain.
    const auto everyOther = [](double value) { return int(value) % 20 == 0 ? ChartRules::formatNumber(value) : QString(); };
    const QList<ChartValueLabel> labels = ChartRules::valueLabels({50, 110, 10}, everyOther);
    QCOMPARE(labels, (QList<ChartValueLabel> {{60, "60"}, {80, "80"}, {100, "100"}}));
    // Without a callback every step is labelled with its value; the range's
    // top is labelled only when it falls on a step.
    QCOMPARE(labelTexts(ChartRules::valueLabels({50, 105, 10}, {})),
             (QStringList {"50", "60", "70", "80", "90", "100"}));
    // Quarter steps produce exact texts: 0 to 1 gives five labels, ending in "1" with no float
    // noise.
    QCOMPARE(labelTexts(ChartRules::valueLabels({0, 1, 0.25}, {})), (QStringList {"0", "0.25", "0.5", "0.75", "1"}));
}

// The labelled category indexes are 0 and every interval-th index after it: 1440 minutes with
// interval 60 give the 24 hour starts 0, 60, ..., 1380. An interval of 0 labels every category.
void TestChartRules::labelledCategories_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("every category") << 3 << 1 << QList<int> {0, 1, 2};
    QTest::newRow("every 60th of a day") << 1440 << 60 << [] {
        QList<int> hours;
        for (int i = 0; i < 24; ++i)
            hours.append(i * 60);
        return hours;
    }();
    QTest::newRow("fewer than one interval") << 10 << 60 << QList<int> {0};
    QTest::newRow("none") << 0 << 60 << QList<int> {};
    QTest::newRow("zero interval labels every category") << 2 << 0 << QList<int> {0, 1};
}

void TestChartRules::labelledCategories()
{
    QFETCH(int, count);
    QFETCH(int, interval);
    QFETCH(QList<int>, expected);
    QCOMPARE(ChartRules::labelledCategories(count, interval), expected);
}

// No result means the range is left automatic. Charts without points always get their default of
// 50 to 110 or 80 to 110, whatever the statistics say. With points, a highest statistic that is
// not a whole number gives automatic, while a null lowest one changes nothing, as the null-lowest
// row shows.
void TestChartRules::liveRange_data()
{
    using Range = std::optional<LiveCharts::FixedRange>;
    QTest::addColumn<QString>("chart");
    QTest::addColumn<bool>("hasPoints");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<Range>("expected");
    QTest::newRow("heart rate before the statistics: automatic") << "heartRate" << true << "" << "" << Range();
    // With points, the heart-rate top follows the highest statistic: 85 gives 100, 95 gives 105
    // and 140 gives 150, while the bottom stays 50.
    QTest::newRow("highest 85 bpm") << "heartRate" << true << "60" << "85" << Range({50, 100});
    QTest::newRow("highest 95 bpm") << "heartRate" << true << "60" << "95" << Range({50, 105});
    QTest::newRow("highest 140 bpm") << "heartRate" << true << "60" << "140" << Range({50, 150});
    QTest::newRow("heart rate without points") << "heartRate" << false << "" << "" << Range({50, 110});
    QTest::newRow("heart rate without points, statistics in")
        << "heartRate" << false << "60" << "140" << Range({50, 110});
    QTest::newRow("highest bpm null: automatic") << "heartRate" << true << "60" << "null" << Range();
    QTest::newRow("highest bpm not whole: automatic") << "heartRate" << true << "60" << "85.5" << Range();
    QTest::newRow("lowest bpm null, highest whole") << "heartRate" << true << "null" << "85" << Range({50, 100});
    QTest::newRow("SpO2 before the statistics: automatic") << "spo2" << true << "" << "" << Range();
    // SpO2 keeps 80 to 110 for a highest of 97 or 100, and raises the top to 114 for 104.
    QTest::newRow("highest 100 %") << "spo2" << true << "92" << "100" << Range({80, 110});
    QTest::newRow("highest 97 %") << "spo2" << true << "92" << "97" << Range({80, 110});
    QTest::newRow("highest 104 %") << "spo2" << true << "92" << "104" << Range({80, 114});
    QTest::newRow("SpO2 without points") << "spo2" << false << "" << "" << Range({80, 110});
    QTest::newRow("highest % null: automatic") << "spo2" << true << "92" << "null" << Range();
    QTest::newRow("highest % empty: automatic") << "spo2" << true << "92" << "" << Range();
}

void TestChartRules::liveRange()
{
    QFETCH(QString, chart);
    QFETCH(bool, hasPoints);
    QFETCH(QString, minText);
    QFETCH(QString, maxText);
    QFETCH(std::optional<LiveCharts::FixedRange>, expected);
    // The row's chart name picks which of the two range builders runs; both take the same three
    // inputs.
    const auto range = chart == "heartRate" ? LiveCharts::heartRateRange(hasPoints, minText, maxText)
                                            : LiveCharts::spo2Range(hasPoints, minText, maxText);
    QCOMPARE(range, expected);
}

// Sedentary values are minutes shown as hours, so 90 gives "1.5 hr". Heart rate labels only 60 and
// 100, and SpO2 only 90 and 100; any other value gives an empty text, which valueLabels leaves
// out.
void TestChartRules::axisLabels_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 min") << "sedentary" << 0.0 << "0 hr";
    QTest::newRow("240 min") << "sedentary" << 240.0 << "4 hr";
    QTest::newRow("1200 min") << "sedentary" << 1200.0 << "20 hr";
    QTest::newRow("90 min") << "sedentary" << 90.0 << "1.5 hr";
    QTest::newRow("60 bpm") << "heartRate" << 60.0 << "60 bpm";
    QTest::newRow("100 bpm") << "heartRate" << 100.0 << "100 bpm";
    QTest::newRow("70 bpm is empty") << "heartRate" << 70.0 << "";
    QTest::newRow("50 bpm is empty") << "heartRate" << 50.0 << "";
    QTest::newRow("90 %") << "spo2" << 90.0 << "90 %";
    QTest::newRow("100 %") << "spo2" << 100.0 << "100 %";
    QTest::newRow("80 % is empty") << "spo2" << 80.0 << "";
    QTest::newRow("110 % is empty") << "spo2" << 110.0 << "";
}

void TestChartRules::axisLabels()
{
    QFETCH(QString, chart);
    QFETCH(double, value);
    QFETCH(QString, expected);
    const QString text = chart == "sedentary" ? LiveCharts::sedentaryLabel(value)
        : chart == "heartRate"                ? LiveCharts::heartRateLabel(value)
                                              : LiveCharts::spo2Label(value);
    QCOMPARE(text, expected);
}

void TestChartRules::heartRateChartWithoutReadings()
{
    // With no readings but with lines, the spec holds only the three lines, and their span of 60
    // to 100 gives 50 to 110.
    const ChartSpec spec = LiveCharts::heartRate({}, hourLine(60), hourLine(80), hourLine(100), "", "");
    QCOMPARE(spec.series.size(), 3); // the reference lines only
    QCOMPARE(ChartRules::valueRange(spec), (ChartRange {50, 110, 10}));
    QCOMPARE(labelTexts(ChartRules::valueLabels(ChartRules::valueRange(spec), spec.valueAxis.labelText)),
             (QStringList {"60 bpm", "100 bpm"}));
    QCOMPARE(spec.categoryAxis.labelInterval, 1);
    QVERIFY(spec.categoryAxis.lineVisible);
    QVERIFY(!spec.valueAxis.lineVisible);
    QVERIFY(spec.valueAxis.opposite);
    // Without readings the lines differ in weight; the 80 line is fully transparent, yet
    // transparent series still count for the range.
    QCOMPARE(spec.series.at(0).width, 1.9); // 100
    QCOMPARE(spec.series.at(1).width, 1.5); // 60
    QCOMPARE(spec.series.at(2).width, 1.0); // 80, invisible
    QCOMPARE(spec.series.at(2).color.alpha(), 0);
    // hourLine's 24 hour texts become the 24 categories; every line shares them, so no more are
    // added.
    QCOMPARE(ChartRules::categories(spec.series).size(), 24);

    // Nothing at all (before the first answer): the same range and labels.
    const ChartSpec empty = LiveCharts::heartRate({}, {}, {}, {}, "", "");
    QCOMPARE(ChartRules::valueRange(empty), (ChartRange {50, 110, 10}));
    QCOMPARE(labelTexts(ChartRules::valueLabels(ChartRules::valueRange(empty), empty.valueAxis.labelText)),
             (QStringList {"60 bpm", "100 bpm"}));
}

void TestChartRules::heartRateChartWithReadings()
{
    // 700 readings at minutes 300 to 999 with values 70 to 86 and zeros everywhere else, so the
    // day has long empty stretches at both ends.
    QList<double> values(1440, 0.0);
    for (int i = 300; i < 1000; ++i)
        values[i] = 70 + (i % 17);
    values[500] = 0; // a reading of 0 is left out and its neighbours joined
    const Day day = minuteDay(values);
    const ChartSpec spec = LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "", "");
    // Three lines and one readings series, with the readings last.
    QCOMPARE(spec.series.size(), 4);
    const ChartSeriesSpec &readings = spec.series.last();
    QCOMPARE(readings.emptyPointMode, ChartEmptyPointMode::Drop);
    QVERIFY(readings.marker.visible);
    QCOMPARE(readings.marker.size, 3.0);
    // With 1440 minute categories, only every 60th (the start of each hour) gets a label.
    QCOMPARE(spec.categoryAxis.labelInterval, 60);
    QVERIFY(!spec.categoryAxis.lineVisible);
    // With readings present, all three lines are drawn at the same width of 1.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(spec.series.at(i).width, 1.0);
    // Before the statistics: automatic, from the readings and all three lines.
    QVERIFY(!spec.valueAxis.minimum && !spec.valueAxis.maximum);
    // Readings of 70 to 86 lie inside the lines' 60 to 100, so the lines alone set 50 to 110.
    QCOMPARE(ChartRules::valueRange(spec), (ChartRange {50, 110, 10}));
    const ChartRules::Segments runs =
        ChartRules::segments(readings.points, ChartRules::categories(spec.series), readings.emptyPointMode);
    // Drop mode joins across the zero at minute 500 and ignores the empty ends, leaving one run of
    // 700 readings less one: 699.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().size(), 699);

    const ChartSpec withStatistics = LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "70", "95");
    // Statistics "70" and "95" fix the range at 50 to 105, as in the liveRange row for 95, while
    // the labels stay at 60 and 100.
    QCOMPARE(ChartRules::valueRange(withStatistics), (ChartRange {50, 105, 10}));
    QCOMPARE(labelTexts(ChartRules::valueLabels(ChartRules::valueRange(withStatistics),
                                                withStatistics.valueAxis.labelText)),
             (QStringList {"60 bpm", "100 bpm"}));
}

void TestChartRules::spo2ChartWithStatistics()
{
    // The zero at minute 2 becomes an empty point; readings of 97 to 100 with lines at 80 to 100
    // and a highest of "100" give 80 to 110.
    const Day day = minuteDay({97, 98, 0, 99, 100});
    const ChartSpec spec = LiveCharts::spo2(day.points, day.line80, day.line90, day.line100, "97", "100");
    QCOMPARE(ChartRules::valueRange(spec), (ChartRange {80, 110, 10}));
    QCOMPARE(labelTexts(ChartRules::valueLabels(ChartRules::valueRange(spec), spec.valueAxis.labelText)),
             (QStringList {"90 %", "100 %"}));
    QVERIFY(!spec.categoryAxis.lineVisible);
    QCOMPARE(spec.series.last().emptyPointMode, ChartEmptyPointMode::Drop);

    // Without readings the spec keeps the three lines; here the 90 line is the heavy one at 4.5,
    // and the 80 line is transparent.
    const ChartSpec without = LiveCharts::spo2({}, hourLine(80), hourLine(90), hourLine(100), "", "");
    QCOMPARE(ChartRules::valueRange(without), (ChartRange {80, 110, 10}));
    QCOMPARE(without.series.size(), 3);
    QCOMPARE(without.series.at(0).width, 1.9); // 100
    QCOMPARE(without.series.at(1).width, 4.5); // 90
    QCOMPARE(without.series.at(2).color.alpha(), 0);
    QVERIFY(!without.categoryAxis.lineVisible);
}

void TestChartRules::sedentaryChart()
{
    QList<ChartDataWeek1> points;
    QList<ChartDataWeek1> line;
    for (int minute = 0; minute < 1440; ++minute) {
        // Values rise with the minute up to 1249, then restart at 250; minutes 600 to 619 are
        // zero, and so is minute 0, whose value is the minute itself.
        const qint64 value = (minute >= 600 && minute < 620) ? 0 : (minute < 1250 ? minute : minute - 1000);
        points.append({minuteLabel(minute), value, QString::number(minute)});
        // The line's category is its z, the data point's label.
        line.append({QString::number(minute), 240, minuteLabel(minute)});
    }
    // The expected count of 1440 categories, not 2880, shows that both series land on the same
    // categories even though the two lists swap their text fields.
    const ChartSpec spec = LiveCharts::sedentary(points, line);
    QCOMPARE(spec.series.size(), 2);
    QCOMPARE(ChartRules::categories(spec.series).size(), 1440);
    // Series 0 is the filled area of the readings and series 1 the 240-minute line.
    const ChartSeriesSpec &area = spec.series.at(0);
    QCOMPARE(area.kind, ChartSeriesKind::Area);
    QVERIFY(area.gradient.has_value());
    QCOMPARE(spec.series.at(1).width, 1.4);
    QVERIFY(spec.categoryAxis.lineVisible);
    QCOMPARE(spec.categoryAxis.labelInterval, 60);
    // The zeros (minute 0 and minutes 600 to 619) leave gaps in the area.
    const ChartRules::Segments runs =
        ChartRules::segments(area.points, ChartRules::categories(spec.series), area.emptyPointMode);
    // There are two runs, from minute 1 to 599 and from 620 on; the area is not in Drop mode, so
    // every zero splits it.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(0).first().x(), 1.0);
    QCOMPARE(runs.at(1).first().x(), 620.0);

    // The highest reading is 1249 minutes, so with step 240 the top reaches 1440 and the labels
    // run from 0 to 24 hours.
    const ChartRange range = ChartRules::valueRange(spec);
    QCOMPARE(range.minimum, 0.0);
    QCOMPARE(range.interval, 240.0);
    QCOMPARE(labelTexts(ChartRules::valueLabels(range, spec.valueAxis.labelText)),
             (QStringList {"0 hr", "4 hr", "8 hr", "12 hr", "16 hr", "20 hr", "24 hr"}));

    // No report: no series points and no line, still two labels.
    const ChartSpec empty = LiveCharts::sedentary({}, {});
    // With nothing to measure, the range still gives one step of 240 from zero, which yields the
    // labels "0 hr" and "4 hr".
    QCOMPARE(labelTexts(ChartRules::valueLabels(ChartRules::valueRange(empty), empty.valueAxis.labelText)),
             (QStringList {"0 hr", "4 hr"}));
}

// Statistic texts that are not whole numbers must leave the range automatic on both live charts,
// neither failing nor fixing it.
void TestChartRules::statisticsThatAreNotNumbersNeverBreakTheChart_data()
{
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");
    QTest::newRow("null highest") << "60" << "null";
    QTest::newRow("null both") << "null" << "null";
    QTest::newRow("real highest") << "60" << "99.5";
    QTest::newRow("empty highest") << "60" << "";
    QTest::newRow("words") << "low" << "high";
}

void TestChartRules::statisticsThatAreNotNumbersNeverBreakTheChart()
{
    QFETCH(QString, minText);
    QFETCH(QString, maxText);
    const Day day = minuteDay({72, 88, 0, 131});
    ChartWidget widget;
    widget.resize(900, 150);
    // The same day feeds both chart builders, so only the lines and each chart's own rules differ
    // between them.
    widget.setSpec(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, minText, maxText));
    QCOMPARE(widget.valueRange(), (ChartRange {50, 140, 10})); // automatic: lines at 60 to 100, readings up to 131
    // The zero reading is dropped, so the readings span 72 to 131; on the SpO2 chart, 72 is close
    // above 70 and so reaches down to 60.
    widget.setSpec(LiveCharts::spo2(day.points, day.line80, day.line90, day.line100, minText, maxText));
    QCOMPARE(widget.valueRange(), (ChartRange {60, 140, 10})); // lines at 80 to 100, readings from 72
}

void TestChartRules::equalSpecRebuildsNothing()
{
    // 1440 equal readings and fixed statistics, so every later spec equals the first one.
    const Day day = minuteDay(QList<double>(1440, 75));
    ChartWidget widget;
    widget.resize(900, 150);
    widget.setSpec(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "60", "95"));
    // The counters and the series pointers taken after the first build are the baseline that five
    // equal specs must leave untouched.
    const int builds = widget.seriesBuilds();
    const int updates = widget.pointUpdates();
    QList<QAbstractSeries *> before = widget.chart()->series();
    for (int redraw = 0; redraw < 5; ++redraw)
        widget.setSpec(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "60", "95"));
    QCOMPARE(widget.seriesBuilds(), builds);
    QCOMPARE(widget.pointUpdates(), updates);
    // The same pointers in the same order mean that no series was deleted, recreated or reordered.
    QCOMPARE(widget.chart()->series(), before);
}

void TestChartRules::newPointsReplaceWithoutRebuild()
{
    // Every reading is 75 and the lines are fixed, so the only change later is one value.
    QList<double> values(1440, 75);
    Day day = minuteDay(values);
    ChartWidget widget;
    widget.resize(900, 150);
    widget.setSpec(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "", ""));
    const int builds = widget.seriesBuilds();
    const QList<QAbstractSeries *> before = widget.chart()->series();

    values[700] = 120; // a new reading changes one value
    day = minuteDay(values);
    // The number of series and runs stays the same, so the widget hands the new points to its
    // existing series instead of building new ones.
    widget.setSpec(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "", ""));
    QCOMPARE(widget.seriesBuilds(), builds);
    QCOMPARE(widget.chart()->series(), before);
    auto *readings = qobject_cast<QLineSeries *>(widget.chart()->series().last());
    QVERIFY(readings);
    QCOMPARE(readings->count(), 1440); // every reading carries a marker
    // A reference line across the day needs only its ends.
    QCOMPARE(qobject_cast<QLineSeries *>(widget.chart()->series().first())->points(),
             (QList<QPointF> {{0, 100}, {1439, 100}}));
    QCOMPARE(readings->at(700), QPointF(700, 120));
    QCOMPARE(widget.valueRange(), (ChartRange {50, 130, 10})); // automatic, follows the data

    // A chart that goes from no readings to readings changes its series.
    widget.setSpec(LiveCharts::heartRate({}, hourLine(60), hourLine(80), hourLine(100), "", ""));
    // Losing the readings cuts the series from four to three, which costs exactly one build, and
    // the hour-number categories replace the minute ones.
    QCOMPARE(widget.seriesBuilds(), builds + 1);
    QCOMPARE(widget.chart()->series().size(), 3);
    QCOMPARE(widget.categoryLabels().size(), 24);
    QCOMPARE(widget.categoryLabels().first(), "0");
    QCOMPARE(widget.categoryLabels().last(), "23");
}

void TestChartRules::gapsSplitSeriesAndDropsJoinThem()
{
    ChartWidget widget;
    widget.resize(600, 150);
    // The zeros at 2, 4 and 5 split the values into {5, 6}, {7} and {8, 9}: three runs, each its
    // own Qt area series.
    widget.setSpec(simpleSpec({5, 6, 0, 7, 0, 0, 8, 9}, ChartSeriesKind::Area, ChartEmptyPointMode::Gap));
    QCOMPARE(countSeries(widget.chart(), QAbstractSeries::SeriesTypeArea), 3);
    const int builds = widget.seriesBuilds();

    // The same number of runs: points handed over, nothing rebuilt.
    widget.setSpec(simpleSpec({5, 7, 0, 7, 0, 0, 8, 3}, ChartSeriesKind::Area, ChartEmptyPointMode::Gap));
    QCOMPARE(widget.seriesBuilds(), builds);
    // Another number of runs: rebuilt.
    widget.setSpec(simpleSpec({5, 7, 1, 7, 0, 0, 8, 3}, ChartSeriesKind::Area, ChartEmptyPointMode::Gap));
    QCOMPARE(widget.seriesBuilds(), builds + 1);
    QCOMPARE(countSeries(widget.chart(), QAbstractSeries::SeriesTypeArea), 2);

    // Drop mode draws one line across the gaps; its points keep their category x, so indexes 2, 4
    // and 5 are missing from it.
    widget.setSpec(simpleSpec({5, 6, 0, 7, 0, 0, 8, 9}, ChartSeriesKind::Line, ChartEmptyPointMode::Drop));
    QCOMPARE(countSeries(widget.chart(), QAbstractSeries::SeriesTypeLine), 1);
    auto *line = qobject_cast<QLineSeries *>(widget.chart()->series().first());
    QCOMPARE(line->points(), (QList<QPointF> {{0, 5}, {1, 6}, {3, 7}, {6, 8}, {7, 9}}));

    // With every point empty no run exists, and the widget adds no series at all.
    widget.setSpec(simpleSpec({0, 0, 0}, ChartSeriesKind::Line, ChartEmptyPointMode::Gap));
    QCOMPARE(widget.chart()->series().size(), 0);
}

// Every Qt series of a chart has an owner: a rebuild deletes the old ones,
// the edge lines of the areas included, and so does the chart's end.
void TestChartRules::rebuildsLeaveNoSeriesBehind()
{
    // A QPointer turns null when its object is deleted, so each kept pointer tells whether its
    // series still exists.
    QList<QPointer<QObject>> built;
    const auto collect = [&built](ChartWidget &widget) {
        for (QAbstractSeries *series : widget.chart()->series()) {
            built.append(series);
            // An area's upper edge is a line series of its own, so it is collected and checked as
            // well.
            if (auto *area = qobject_cast<QAreaSeries *>(series))
                built.append(area->upperSeries());
        }
    };
    {
        ChartWidget widget;
        widget.resize(600, 150);
        widget.setSpec(simpleSpec({5, 6, 0, 7, 0, 0, 8, 9}, ChartSeriesKind::Area, ChartEmptyPointMode::Gap));
        collect(widget);
        QCOMPARE(built.size(), 6); // three areas, each with its edge
        const QList<QPointer<QObject>> first = built;
        widget.setSpec(simpleSpec({5, 7, 1, 7, 0, 0, 8, 3}, ChartSeriesKind::Area, ChartEmptyPointMode::Gap));
        // After the rebuild, every series and edge of the first build must be gone.
        for (const QPointer<QObject> &object : first)
            QVERIFY(!object);
        collect(widget);
    }
    // Leaving the block destroys the widget, which must delete the series of the second build too.
    for (const QPointer<QObject> &object : built)
        QVERIFY(!object);
}

// Charts one above the other line their plots up: each gets the widest room
// that any of them needs beside its plot, and follows when that changes.
void TestChartRules::alignedChartsShareTheirPlot()
{
    // The same kind of spec, but texts such as "300 minutes" need far more room beside the plot
    // than "3".
    ChartSpec narrowLabels = simpleSpec({1, 2, 3});
    narrowLabels.valueAxis.labelText = [](double value) { return ChartRules::formatNumber(value); };
    ChartSpec wideLabels = simpleSpec({100, 200, 300});
    wideLabels.valueAxis.labelText = [](double value) { return QStringLiteral("%1 minutes").arg(value); };
    ChartWidget a(narrowLabels);
    ChartWidget b(wideLabels);
    a.resize(600, 150);
    b.resize(600, 150);
    // Alone, chart a's plot reaches more than 20 pixels further right than chart b's.
    QVERIFY(a.plotArea().right() > b.plotArea().right() + 20);

    // Once both are added, the two plots must start and end at the same x, with neither widget's
    // own spec changing.
    ChartAlignment alignment;
    alignment.add(&a);
    alignment.add(&b);
    QCOMPARE(a.plotArea().left(), b.plotArea().left());
    QCOMPARE(a.plotArea().right(), b.plotArea().right());

    // The wide labels go: both plots widen again together.
    const qreal right = a.plotArea().right();
    // After b takes the narrow labels, a's plot must widen together with b's past the recorded
    // edge, though a itself got no new spec.
    b.setSpec(narrowLabels);
    QVERIFY(b.plotArea().right() > right);
    QCOMPARE(a.plotArea().right(), b.plotArea().right());
}

void TestChartRules::liveChartsOnTheWidget()
{
    // Lines only, at the live page's size.
    ChartWidget widget;
    widget.resize(900, 150);
    widget.setSpec(LiveCharts::heartRate({}, hourLine(60), hourLine(80), hourLine(100), "", ""));
    QCOMPARE(widget.valueRange(), (ChartRange {50, 110, 10}));
    QCOMPARE(labelTexts(widget.valueLabels()), (QStringList {"60 bpm", "100 bpm"}));
    // The plot leaves room for the labels on the right and the hours below.
    QVERIFY(widget.plotArea().right() < 900 - 40);
    QVERIFY(widget.plotArea().bottom() < 150 - 10);
    QVERIFY(widget.plotArea().top() > 0);

    QList<double> values(1440, 70);
    const Day day = minuteDay(values);
    widget.setSpec(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "", ""));
    // With minute readings the categories are 1440 "HH:MM" texts, of which the hour starts are
    // labelled.
    const QStringList hours = widget.categoryLabels();
    QCOMPARE(hours.size(), 24);
    QCOMPARE(hours.at(1), "01:00");
    QCOMPARE(widget.categoryLabelAngle(), 0);

    // Narrower: every hour all the same.
    for (int width : {600, 420, 260}) {
        // Narrowing may change the type size or the angle, but it never drops an hour label.
        widget.resize(width, 150);
        QCOMPARE(widget.categoryLabels(), hours);
    }
}

// Every category label asked for is drawn; where a level row would touch,
// the labels get smaller type, then turn, and the chart makes room for them
// inside itself.
void TestChartRules::categoryLabelsMakeRoom_data()
{
    // The rows trace the order of fallbacks as the width shrinks: level at 11 pixels, level at 9,
    // turned 45 degrees at 11, turned at 9, then upright at 11.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("pixelSize");

    QStringList hours;
    for (int hour = 0; hour < 24; ++hour)
        hours << minuteLabel(hour * 60);
    QStringList days; // a month without readings: 1Dec ... 31Dec
    for (int day = 1; day <= 31; ++day)
        days << QStringLiteral("%1Dec").arg(day);

    QTest::newRow("hours, level") << hours << 900 << 0 << 11;
    QTest::newRow("hours, smaller type") << hours << 800 << 0 << 9;
    QTest::newRow("hours, turned") << hours << 680 << 45 << 11;
    QTest::newRow("hours, turned, smaller type") << hours << 600 << 45 << 9;
    QTest::newRow("hours, upright") << hours << 480 << 90 << 11;
    // The 31 day labels need more room than the 24 hours, so each fallback comes at a larger
    // width: level needs 1240 pixels where the hours need 900.
    QTest::newRow("month, level") << days << 1240 << 0 << 11;
    QTest::newRow("month, smaller type") << days << 1100 << 0 << 9;
    QTest::newRow("month, turned") << days << 900 << 45 << 11;
    QTest::newRow("month, upright") << days << 600 << 90 << 11;
}

void TestChartRules::categoryLabelsMakeRoom()
{
    QFETCH(QStringList, labels);
    QFETCH(int, width);
    QFETCH(int, angle);
    QFETCH(int, pixelSize);
    ChartSeriesSpec line;
    for (const QString &label : labels)
        line.points.append({label, 80, {}});
    ChartSpec spec;
    spec.series = {line};
    spec.valueAxis.interval = 10;
    // Only 80 gets a value label, so the value-axis room is the same in every row and only the
    // category labels vary.
    spec.valueAxis.labelText = [](double value) { return value == 80 ? QStringLiteral("80 bpm") : QString(); };
    ChartWidget widget(spec);
    widget.resize(width, 150);

    // Every label must be drawn, none thinned out, whatever the width.
    QCOMPARE(widget.categoryLabels(), labels);
    QCOMPARE(widget.categoryLabelAngle(), angle);
    QCOMPARE(widget.categoryLabelPixelSize(), pixelSize);
    const QList<QPolygonF> outlines = widget.categoryLabelOutlines();
    QCOMPARE(outlines.size(), labels.size());
    const QRectF plot = widget.plotArea();
    // Making room must not squeeze the plot below 40 pixels of height.
    QVERIFY(plot.height() > 40);
    for (qsizetype i = 0; i < outlines.size(); ++i) {
        const QRectF box = outlines.at(i).boundingRect();
        // Each label's outline must lie below the plot and inside the widget's width and 150-pixel
        // height, and must not touch the outline of the label before it.
        QVERIFY2(box.top() >= plot.bottom() && box.bottom() <= 150 && box.left() >= 0 && box.right() <= width,
                 qPrintable(labels.at(i)));
        if (i > 0)
            QVERIFY2(!outlines.at(i).intersects(outlines.at(i - 1)), qPrintable(labels.at(i)));
    }
    // The picture shows them: ink below the plot.
    const QImage image = widget.renderToImage(QSize(width, 150));
    // Any pixel with a lightness under 200, searched from two pixels under the plot's bottom edge,
    // counts as painted text.
    bool ink = false;
    for (int y = int(plot.bottom()) + 2; y < 150 && !ink; ++y) {
        for (int x = 0; x < width && !ink; ++x)
            ink = image.pixelColor(x, y).lightness() < 200;
    }
    QVERIFY(ink);
}

// Measuring the category labels is kept for redraws: new points under the
// same labels at the same size measure nothing. New labels, another label
// size or another width are measured again and laid out exactly as a new
// chart of that spec and size lays them out.
void TestChartRules::categoryLayoutIsKeptUntilLabelsOrSizeChange()
{
    QStringList hours;
    for (int hour = 0; hour < 24; ++hour)
        hours << minuteLabel(hour * 60);
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QStringLiteral("%1Dec").arg(day);
    // Points rise and fall by up to 2 around a level, so each level gives different points under
    // the same labels.
    const auto specOf = [](const QStringList &labels, double level, int labelPixelSize) {
        ChartSeriesSpec line;
        for (qsizetype i = 0; i < labels.size(); ++i)
            line.points.append({labels.at(i), level + double(i % 3), {}});
        ChartSpec spec;
        spec.series = {line};
        spec.labelPixelSize = labelPixelSize;
        // A fixed range: the value labels, and with them the plot's margins,
        // stay as the points change.
        spec.valueAxis.minimum = 40;
        spec.valueAxis.maximum = 140;
        spec.valueAxis.interval = 20;
        spec.valueAxis.labelText = [](double value) { return QStringLiteral("%1 bpm").arg(value); };
        return spec;
    };
    // Each step gives the labels, the width, the type size and whether the layout must be measured
    // anew. The steps run in order on one widget, so each is judged against the state the previous
    // step left.
    const struct
    {
        const char *what;
        QStringList labels;
        int width;
        int labelPixelSize;
        double level;
        bool measures;
    } steps[] = {
        {"first labels", hours, 900, 11, 80, true},
        {"new points", hours, 900, 11, 90, false},
        {"the same spec again", hours, 900, 11, 90, false},
        {"narrower", hours, 600, 11, 90, true},
        {"new points, narrow", hours, 600, 11, 70, false},
        {"other labels", days, 600, 11, 70, true},
        {"larger label type", days, 600, 13, 70, true},
        {"wider", days, 1240, 13, 70, true},
        {"the first labels again", hours, 1240, 13, 100, true},
    };

    // One widget lives through all the steps, while each step also builds a fresh widget of the
    // same spec and width to compare against.
    ChartWidget chart;
    for (const auto &step : steps) {
        const ChartSpec spec = specOf(step.labels, step.level, step.labelPixelSize);
        // The measure counter is read before the step; after setSpec, resize and a render, it must
        // have grown exactly when the step says so.
        const int before = chart.categoryLayoutsMeasured();
        chart.setSpec(spec);
        chart.resize(step.width, 150);
        const QImage picture = chart.renderToImage(QSize(step.width, 150));
        QVERIFY2(!picture.isNull(), step.what);
        QVERIFY2((chart.categoryLayoutsMeasured() > before) == step.measures,
                 qPrintable(QStringLiteral("%1: %2 layouts measured").arg(QLatin1String(step.what))
                                .arg(chart.categoryLayoutsMeasured() - before)));

        // A kept layout must be identical to one measured from scratch: labels, angle, type size,
        // outlines, plot and even the rendered pixels.
        ChartWidget fresh(spec);
        fresh.resize(step.width, 150);
        QVERIFY2(chart.categoryLabels() == fresh.categoryLabels(), step.what);
        QVERIFY2(chart.categoryLabelAngle() == fresh.categoryLabelAngle(), step.what);
        QVERIFY2(chart.categoryLabelPixelSize() == fresh.categoryLabelPixelSize(), step.what);
        QVERIFY2(chart.categoryLabelOutlines() == fresh.categoryLabelOutlines(), step.what);
        QVERIFY2(chart.plotArea() == fresh.plotArea(), step.what);
        QVERIFY2(picture == fresh.renderToImage(QSize(step.width, 150)), step.what);
    }
}

void TestChartRules::tooltips()
{
    // 72.6 becomes "72 bpm" because the callback casts to qint64, which truncates; the 0 in the
    // middle is an empty point.
    ChartSpec spec = simpleSpec({72.6, 0, 80});
    spec.series[0].tooltip = true;
    spec.series[0].tooltipText = [](const ChartPoint &point, int) {
        return ChartTooltipText {QString::number(qint64(*point.value)) + " bpm", point.category};
    };
    // Hiding after 100 ms lets QTRY_VERIFY, which polls up to its default timeout, see the tooltip
    // go; a zero fade-in makes it visible at once.
    spec.tooltipStyle.hideAfterMs = 100;
    spec.tooltipStyle.fadeInMs = 0;
    ChartWidget widget(spec);
    widget.resize(600, 150);
    QSignalSpy shown(&widget, &ChartWidget::tooltipShown);

    // showTooltip takes a series index and a point index and returns whether a tooltip appeared;
    // the spy counts one emission for it.
    QVERIFY(widget.showTooltip(0, 0));
    QCOMPARE(widget.visibleTooltip(), (ChartTooltipText {"72 bpm", "0"}));
    QCOMPARE(shown.size(), 1);
    QTRY_VERIFY(!widget.visibleTooltip());

    QVERIFY(!widget.showTooltip(0, 1)); // an empty point
    QVERIFY(!widget.showTooltip(1, 0)); // no such series
    // A new spec with tooltips off must stop showTooltip for a point that had one.
    spec.series[0].tooltip = false;
    widget.setSpec(spec);
    QVERIFY(!widget.showTooltip(0, 0));
    QVERIFY(!widget.visibleTooltip());

    // Without a text callback: the series name over "category : value".
    ChartSpec plain = simpleSpec({5});
    plain.series[0].name = "Heart Rate";
    plain.series[0].tooltip = true;
    widget.setSpec(plain);
    QVERIFY(widget.showTooltip(0, 0));
    QCOMPARE(widget.visibleTooltip(), (ChartTooltipText {"Heart Rate", "0 : 5"}));
}

void TestChartRules::tapShowsTooltip()
{
    // Values 60, 90 and 70 with step 10 give the range 50 to 100, from which the tap position
    // below is computed.
    ChartSpec spec = simpleSpec({60, 90, 70});
    spec.series[0].tooltip = true;
    spec.series[0].tooltipText = [](const ChartPoint &point, int index) {
        return ChartTooltipText {QString::number(index), point.category};
    };
    ChartWidget widget(spec);
    widget.resize(600, 150);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Plot and range are read from the widget so the tap lands on the middle point's drawn
    // position; for value 90, y is the bottom minus 40/50 of the plot height.
    const QRectF plot = widget.plotArea();
    const ChartRange range = widget.valueRange();
    // The middle point: category 1 of 0..2 (between ticks), value 90.
    const QPointF at(plot.left() + plot.width() * 1.5 / 3,
                     plot.bottom() - (90 - range.minimum) / (range.maximum - range.minimum) * plot.height());
    // Mouse events go to the chart view's viewport, which needs positions in its own coordinates,
    // hence the mapFrom from the widget.
    QWidget *viewport = widget.chartView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&widget, at.toPoint()));
    QCOMPARE(widget.visibleTooltip(), (ChartTooltipText {"1", "1"}));
    // A tap far from every point hides it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&widget, QPoint(int(plot.left()) + 2, int(plot.top()) + 2)));
    QVERIFY(!widget.visibleTooltip());
}

void TestChartRules::renderToImage()
{
    // A full day of equal readings, so the readings line crosses the whole plot.
    const Day day = minuteDay(QList<double>(1440, 80));
    ChartWidget widget(LiveCharts::heartRate(day.points, day.line60, day.line80, day.line100, "", ""));
    // A pixel ratio of 2 doubles the image's size in pixels while its logical size stays 900 by
    // 150.
    const QImage image = widget.renderToImage(QSize(900, 150), 2.0);
    QCOMPARE(image.size(), QSize(1800, 300));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // The readings line (at 80, in the middle of 50..110) is drawn.
    bool found = false;
    const QColor color = LiveCharts::heartRateColor();
    // Samples every tenth pixel column in the middle of the 1800-pixel image, and every row of it,
    // for the readings colour within 30 on each channel.
    for (int x = 200; x < 1400 && !found; x += 10) {
        for (int y = 0; y < 300 && !found; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            found = std::abs(pixel.red() - color.red()) < 30 && std::abs(pixel.green() - color.green()) < 30
                && std::abs(pixel.blue() - color.blue()) < 30;
        }
    }
    QVERIFY(found);

    // The static renderSpec draws a spec straight to an image of the given size, with no widget
    // shown.
    const QImage copy = ChartWidget::renderSpec(widget.spec(), QSize(400, 200));
    QCOMPARE(copy.size(), QSize(400, 200));
}

void TestChartRules::wheelIsLeftToThePage()
{
    // No zooming and no scrolling inside the chart: a wheel event over it
    // stays unaccepted, so that it travels on to the page that holds it.
    ChartWidget chart(simpleSpec({60, 70, 80}));
    chart.resize(600, 150);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QWidget *viewport = chart.chartView()->viewport();
    const QPointF at(100, 50);
    // One notch down, an angle delta of -120, at a point inside the viewport, with no buttons,
    // modifiers or scroll phase.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the accepted flag can be read right after it.
    QApplication::sendEvent(viewport, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(chart.valueRange(), (ChartRange {50, 90, 10}));
}

// Creates the application that the widget slots need and runs every slot of TestChartRules.
QTEST_MAIN(TestChartRules)
#include "tst_chartrules.moc"
