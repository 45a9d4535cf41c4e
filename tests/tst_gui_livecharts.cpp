// The live page's three charts on screen at the page's size (about 900 x 150
// each), with a realistic day of minute points (the device taken off now and
// then, so some readings are 0) and with no data at all: each is grabbed
// from the screen and drawn off screen, and the pictures are kept in
// $ULVO_SHOT_DIR (default: a "livecharts" folder in the temp dir) for a look.
// Checks: labels sit inside the picture on the right and under the plot, the
// series are drawn, and a grab of the shown chart matches its off-screen
// picture in size.

#include "pages/readingdesktop/live/LiveCharts.h"
#include "widgets/ChartWidget.h"

#include <QChart>
#include <QDir>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <random>

using livepage::ChartDataWeek;
using livepage::ChartDataWeek1;

namespace {

struct LiveLists
{
    QList<ChartDataWeek1> sedentaryPoints, sedentaryLine;
    QList<ChartDataWeek> heartRatePoints, heartRateLine60, heartRateLine80, heartRateLine100;
    QList<ChartDataWeek> spo2Points, spo2Line80, spo2Line90, spo2Line100;
    QString heartRateMinText, heartRateMaxText, spo2MinText, spo2MaxText;
};

QString clockText(int minute)
{
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

bool worn(int minute)
{
    // Put on at 07:30, off for lunch 12:40-13:05 and for a shower 18:10-18:25, off at 23:00.
    return minute >= 450 && minute < 1380 && !(minute >= 760 && minute < 785) && !(minute >= 1090 && minute < 1105);
}

// A day as the back end sends it: one item per minute, 0 where nothing was read.
LiveLists realisticDay()
{
    LiveLists lists;
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 1.6);
    double heartRate = 68;
    double spo2 = 97;
    int lowHr = 1000, highHr = 0, lowSpo2 = 1000, highSpo2 = 0;
    // Sedentary intervals (start, end) in minutes; the value is the running length.
    const QList<std::pair<int, int>> sitting = {{540, 630}, {640, 755}, {800, 1075}, {1200, 1330}};
    for (int minute = 0; minute < 1440; ++minute) {
        const QString x = clockText(minute);
        const QString z = QStringLiteral("2024-03-14, ") + x;
        double hr = 0;
        double sp = 0;
        if (worn(minute)) {
            const double exercise = (minute >= 1020 && minute < 1060) ? 45 * std::sin((minute - 1020) * M_PI / 40) : 0;
            heartRate += (72 - heartRate) * 0.05 + noise(random);
            spo2 += (97.5 - spo2) * 0.1 + noise(random) * 0.3;
            hr = std::round(heartRate + exercise);
            sp = std::clamp(std::round(spo2 - exercise / 20), 90.0, 100.0);
            lowHr = std::min(lowHr, int(hr));
            highHr = std::max(highHr, int(hr));
            lowSpo2 = std::min(lowSpo2, int(sp));
            highSpo2 = std::max(highSpo2, int(sp));
        }
        lists.heartRatePoints.append({x, z, hr});
        lists.heartRateLine100.append({x, z, 100});
        lists.heartRateLine80.append({x, z, 80});
        lists.heartRateLine60.append({x, z, 60});
        lists.spo2Points.append({x, z, sp});
        lists.spo2Line100.append({x, z, 100});
        lists.spo2Line90.append({x, z, 90});
        lists.spo2Line80.append({x, z, 80});

        qint64 sedentary = 0;
        for (const auto &[start, end] : sitting) {
            if (minute >= start && minute < end)
                sedentary = minute - start + 1;
        }
        lists.sedentaryPoints.append({x, sedentary, z});
        lists.sedentaryLine.append({z, 240, x});
    }
    lists.heartRateMinText = QString::number(lowHr);
    lists.heartRateMaxText = QString::number(highHr);
    lists.spo2MinText = QString::number(lowSpo2);
    lists.spo2MaxText = QString::number(highSpo2);
    return lists;
}

// A day without readings: the reference lines over the hours, as the page
// builds them for an empty answer; no sedentary report.
LiveLists emptyDay()
{
    LiveLists lists;
    for (int hour = 0; hour < 24; ++hour) {
        const QString x = QString::number(hour);
        lists.heartRateLine100.append({x, x, 100});
        lists.heartRateLine80.append({x, x, 80});
        lists.heartRateLine60.append({x, x, 60});
        lists.spo2Line100.append({x, x, 100});
        lists.spo2Line90.append({x, x, 90});
        lists.spo2Line80.append({x, x, 80});
    }
    return lists;
}

QList<ChartSpec> specsOf(const LiveLists &lists)
{
    return {
        LiveCharts::sedentary(lists.sedentaryPoints, lists.sedentaryLine),
        LiveCharts::heartRate(lists.heartRatePoints, lists.heartRateLine60, lists.heartRateLine80,
                              lists.heartRateLine100, lists.heartRateMinText, lists.heartRateMaxText),
        LiveCharts::spo2(lists.spo2Points, lists.spo2Line80, lists.spo2Line90, lists.spo2Line100, lists.spo2MinText,
                         lists.spo2MaxText),
    };
}

QString shotDir()
{
    QString dir = qEnvironmentVariable("ULVO_SHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("livecharts"));
    QDir().mkpath(dir);
    return dir;
}

QStringList labelTexts(const QList<ChartValueLabel> &labels)
{
    QStringList texts;
    for (const ChartValueLabel &label : labels)
        texts.append(label.text);
    return texts;
}

bool isInk(const QColor &pixel)
{
    return pixel.lightness() < 200;
}

// Whether some pixel in the rectangle differs clearly from white.
bool hasInk(const QImage &image, const QRect &rect)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace

class TestGuiLiveCharts : public QObject
{
    Q_OBJECT

private slots:
    void charts_data();
    void charts();
    void statisticsLookWithTooltip();
};

void TestGuiLiveCharts::charts_data()
{
    QTest::addColumn<QString>("day");
    QTest::newRow("realistic day") << "day";
    QTest::newRow("empty") << "empty";
}

void TestGuiLiveCharts::charts()
{
    QFETCH(QString, day);
    const LiveLists lists = day == "day" ? realisticDay() : emptyDay();
    const QList<ChartSpec> specs = specsOf(lists);
    const QStringList names = {"sedentary", "heartrate", "spo2"};

    QWidget page;
    page.setStyleSheet(QStringLiteral("background: white"));
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QList<ChartWidget *> charts;
    for (const ChartSpec &spec : specs) {
        auto *chart = new ChartWidget(&page);
        chart->setFixedSize(900, 150);
        chart->setSpec(spec);
        layout->addWidget(chart);
        charts.append(chart);
    }
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QString dir = shotDir();
    QVERIFY(page.grab().save(QDir(dir).filePath(QStringLiteral("livecharts-%1.png").arg(day))));
    for (int i = 0; i < charts.size(); ++i) {
        ChartWidget *chart = charts.at(i);
        const QImage shown = chart->grab().toImage();
        const QImage drawn = chart->renderToImage(QSize(900, 150), 2.0);
        QVERIFY(drawn.save(QDir(dir).filePath(QStringLiteral("%1-%2@2x.png").arg(names.at(i), day))));
        QCOMPARE(shown.size() / shown.devicePixelRatio(), QSize(900, 150));

        // The value labels sit beside the plot on the right, fully inside.
        const QRectF plot = chart->plotArea();
        QVERIFY(!chart->valueLabels().isEmpty());
        QVERIFY(plot.right() < 900 - 20);
        QVERIFY(plot.top() >= 5);
        QVERIFY(hasInk(drawn, QRect(int(plot.right() * 2) + 4, 0, 1800 - int(plot.right() * 2) - 4, 300)));
        // The plot holds the series (every chart has at least its lines).
        QVERIFY(chart->chart()->series().size() >= (day == "empty" && i == 0 ? 0 : 2));
        // Category labels under the plot, one per hour.
        if (i > 0 || day == "day") {
            QCOMPARE(chart->categoryLabels().size(), 24);
            QVERIFY(hasInk(drawn, QRect(0, int(plot.bottom() * 2) + 4, 1800, 300 - int(plot.bottom() * 2) - 4)));
        }
    }
    if (day == "day") {
        // The sedentary area fades: under the top of the longest run
        // (16:35-17:55, up to 275 minutes) the fill is darker than near the
        // bottom of the plot.
        ChartWidget *sedentary = charts.at(0);
        const QImage drawn = sedentary->renderToImage(QSize(900, 150));
        const QRectF plot = sedentary->plotArea();
        const ChartRange range = sedentary->valueRange();
        const double band = plot.width() / 1440;
        const int x = int(plot.left() + (1070 + 0.5) * band);
        const int top = int(plot.bottom() - (270 - range.minimum) / (range.maximum - range.minimum) * plot.height());
        const QColor upper = drawn.pixelColor(x, top + 4);
        const QColor lower = drawn.pixelColor(x, int(plot.bottom()) - 2);
        QVERIFY2(upper.lightness() + 8 < lower.lightness(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(upper.name(), lower.name())));
        QCOMPARE(labelTexts(charts.at(1)->valueLabels()), (QStringList {"60 bpm", "100 bpm"}));
        QCOMPARE(charts.at(1)->valueRange().minimum, 50.0);
    } else {
        QCOMPARE(charts.at(1)->valueRange(), (ChartRange {50, 110, 10}));
        QCOMPARE(charts.at(2)->valueRange(), (ChartRange {80, 110, 10}));
        QCOMPARE(charts.at(1)->categoryLabels().first(), "0");
    }
    qInfo().noquote() << "pictures in" << dir;
}

// The look that the statistics pages ask for (an area with a top border,
// the fading gradient, markers, a tooltip on tap) and a column series, for
// a look at the tooltip and the bars.
void TestGuiLiveCharts::statisticsLookWithTooltip()
{
    const QStringList days = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
    const QList<double> values = {72, 81, 0, 77, 95, 68, 74};
    ChartSeriesSpec area;
    area.kind = ChartSeriesKind::Area;
    area.emptyPointMode = ChartEmptyPointMode::Drop;
    area.color = QColor::fromRgba(0x69ACAEEC);
    area.gradient = ChartGradient {QColor::fromRgba(0x69ACAEEC), QColor::fromRgba(0x00D6D7F7), 0.5, 1.0};
    area.borderColor = QColor::fromRgba(0xFF444C85);
    area.width = 2;
    area.marker = {true, ChartMarkerShape::Circle, 5, QColor::fromRgba(0xFF444C85), QColor::fromRgba(0xFF444C85), 1};
    area.tooltip = true;
    area.tooltipText = [](const ChartPoint &point, int) {
        return ChartTooltipText {QStringLiteral("%1 bpm").arg(qint64(*point.value)), point.category};
    };
    ChartSeriesSpec upper;
    upper.color = QColor::fromRgba(0xFFE0E0E0);
    ChartSeriesSpec lower = upper;
    for (int i = 0; i < days.size(); ++i) {
        area.points.append({days.at(i), ChartRules::emptyIfZero(values.at(i)), {}});
        upper.points.append({days.at(i), 100, {}});
        lower.points.append({days.at(i), 60, {}});
    }
    ChartSpec spec;
    spec.series = {area, upper, lower};
    spec.valueAxis.interval = 10;
    spec.valueAxis.minimum = 40;
    spec.valueAxis.maximum = 110;
    spec.valueAxis.labelText = [](double value) {
        return value == 60 || value == 100 ? QStringLiteral("%1 bpm").arg(value) : QString();
    };

    ChartWidget chart(spec);
    chart.setFixedSize(900, 260);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QVERIFY(chart.showTooltip(0, 4));
    QTest::qWait(spec.tooltipStyle.fadeInMs + 100);
    QCOMPARE(chart.visibleTooltip(), (ChartTooltipText {"95 bpm", "Thr"}));
    const QString dir = shotDir();
    QVERIFY(chart.grab().save(QDir(dir).filePath(QStringLiteral("statistics-tooltip.png"))));
    QCOMPARE(chart.categoryLabels(), days);

    ChartSpec columns = spec;
    columns.series[0].kind = ChartSeriesKind::Column;
    columns.series[0].color = QColor::fromRgba(0xFF444C85);
    chart.setSpec(columns);
    QVERIFY(!chart.visibleTooltip()); // a new spec hides it
    const QImage bars = chart.renderToImage(QSize(900, 260));
    QVERIFY(bars.save(QDir(dir).filePath(QStringLiteral("statistics-columns.png"))));
    // The Thursday bar reaches 95: its middle is filled with the bar colour.
    const QRectF plot = chart.plotArea();
    const int x = int(plot.left() + plot.width() * 4.5 / 7);
    const int y = int(plot.bottom() - (80 - 40) / 70.0 * plot.height());
    QCOMPARE(bars.pixelColor(x, y), QColor::fromRgba(0xFF444C85));
}

QTEST_MAIN(TestGuiLiveCharts)
#include "tst_gui_livecharts.moc"
