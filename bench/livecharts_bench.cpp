// The live page's three charts with a full day of minute points (1,440 per
// series): time from the arrival of new lists to the painted frame, that is
// building the three chart descriptions, handing them to the chart widgets
// and painting the charts (into an image, as the screen would).
//
//   QT_QPA_PLATFORM=offscreen build/bin/livecharts_bench [--benchmark_filter=...]
//
// - NewData: every iteration brings a day whose readings differ (the normal
//   case after a refresh): points are handed over, series are kept.
//   The goal is under 50 ms per iteration on one core.
// - FirstData: the first lists reach empty chart widgets: the series are
//   built.
// - FirstBuild: the same with the widgets made inside the timing.
// - SameData: a redraw with unchanged lists (every device frame): nothing is
//   rebuilt, only painted.
// - PlainReference: the same frame drawn by hand with QPainter, as a small
//   program without a chart library would: from the same lists, the area
//   with its gradient and border, each line a polyline with a pen of the
//   chart's width, a dot picture at every reading and the labels, at margins
//   chosen once. At the end the run prints NewData / PlainReference in
//   processor time (medians when repetitions are asked for: on a machine
//   shared with other work the wall-clock time also counts the waits); the
//   goal is at most 1.0.

#include "global/AppFonts.h"
#include "pages/readingdesktop/live/LiveCharts.h"
#include "widgets/ChartWidget.h"
#include "widgets/WidgetStyle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

using livepage::ChartDataWeek;
using livepage::ChartDataWeek1;

namespace {

const QSize kChartSize(900, 150);

struct LiveLists
{
    QList<ChartDataWeek1> sedentaryPoints, sedentaryLine;
    QList<ChartDataWeek> heartRatePoints, heartRateLine60, heartRateLine80, heartRateLine100;
    QList<ChartDataWeek> spo2Points, spo2Line80, spo2Line90, spo2Line100;
    QString heartRateMinText = QStringLiteral("52"), heartRateMaxText = QStringLiteral("131");
    QString spo2MinText = QStringLiteral("91"), spo2MaxText = QStringLiteral("100");
};

// A day of minute readings; the device is off at night and for two short
// breaks (readings of 0). `seed` varies the readings.
LiveLists makeDay(unsigned seed)
{
    LiveLists lists;
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 1.6);
    double heartRate = 70;
    for (int minute = 0; minute < 1440; ++minute) {
        const QString x = QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
        const QString z = QStringLiteral("2024-03-14, ") + x;
        const bool worn = minute >= 450 && minute < 1380 && !(minute >= 760 && minute < 785);
        heartRate += (72 - heartRate) * 0.05 + noise(random);
        const double hr = worn ? std::round(heartRate) : 0;
        const double spo2 = worn ? std::round(97 + noise(random) / 2) : 0;
        lists.heartRatePoints.append({x, z, hr});
        lists.heartRateLine100.append({x, z, 100});
        lists.heartRateLine80.append({x, z, 80});
        lists.heartRateLine60.append({x, z, 60});
        lists.spo2Points.append({x, z, spo2});
        lists.spo2Line100.append({x, z, 100});
        lists.spo2Line90.append({x, z, 90});
        lists.spo2Line80.append({x, z, 80});
        const qint64 sedentary = (minute >= 540 && minute < 1075 && minute % 180 < 150) ? minute % 180 + 1 : 0;
        lists.sedentaryPoints.append({x, sedentary, z});
        lists.sedentaryLine.append({z, 240, x});
    }
    return lists;
}

struct Charts
{
    std::unique_ptr<ChartWidget> sedentary = std::make_unique<ChartWidget>();
    std::unique_ptr<ChartWidget> heartRate = std::make_unique<ChartWidget>();
    std::unique_ptr<ChartWidget> spo2 = std::make_unique<ChartWidget>();

    Charts()
    {
        for (ChartWidget *chart : {sedentary.get(), heartRate.get(), spo2.get()})
            chart->resize(kChartSize);
    }

    // Data arrival to painted frame: the page's redraw.
    qint64 redraw(const LiveLists &lists)
    {
        sedentary->setSpec(LiveCharts::sedentary(lists.sedentaryPoints, lists.sedentaryLine));
        heartRate->setSpec(LiveCharts::heartRate(lists.heartRatePoints, lists.heartRateLine60, lists.heartRateLine80,
                                                 lists.heartRateLine100, lists.heartRateMinText,
                                                 lists.heartRateMaxText));
        spo2->setSpec(LiveCharts::spo2(lists.spo2Points, lists.spo2Line80, lists.spo2Line90, lists.spo2Line100,
                                       lists.spo2MinText, lists.spo2MaxText));
        qint64 pixels = 0;
        for (ChartWidget *chart : {sedentary.get(), heartRate.get(), spo2.get()})
            pixels += chart->renderToImage(kChartSize).sizeInBytes();
        return pixels;
    }
};

// Every iteration draws a day whose readings differ from the one before;
// the slowest of them is a counter beside the mean (the worst case).
template <typename Drawing>
void drawNewDays(benchmark::State &state, Drawing &drawing)
{
    const LiveLists days[2] = {makeDay(1), makeDay(2)};
    drawing.redraw(days[0]);
    int turn = 1;
    qint64 slowest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(drawing.redraw(days[turn]));
        slowest = std::max(slowest, clock.nsecsElapsed());
        turn ^= 1;
    }
    state.counters["slowest ms"] = double(slowest) / 1e6;
}

// With repetitions, the slowest repetition beside their mean and median.
double slowestOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void NewData(benchmark::State &state)
{
    Charts charts;
    drawNewDays(state, charts);
    state.counters["rebuilds"] = double(charts.heartRate->seriesBuilds());
}
BENCHMARK(NewData)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", slowestOf);

void FirstBuild(benchmark::State &state)
{
    const LiveLists day = makeDay(1);
    for (auto _ : state) {
        Charts charts;
        benchmark::DoNotOptimize(charts.redraw(day));
    }
}
BENCHMARK(FirstBuild)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", slowestOf);

void FirstData(benchmark::State &state)
{
    const LiveLists day = makeDay(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto charts = std::make_unique<Charts>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(charts->redraw(day));
        state.PauseTiming();
        charts.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstData)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", slowestOf);

void SameData(benchmark::State &state)
{
    const LiveLists day = makeDay(1);
    Charts charts;
    charts.redraw(day);
    for (auto _ : state)
        benchmark::DoNotOptimize(charts.redraw(day));
}
BENCHMARK(SameData)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", slowestOf);

// The plain reference: the three charts drawn by hand into images of the
// same size, with what a hand-made chart decides once (margins, label font)
// kept between frames.
class PlainCharts
{
public:
    PlainCharts()
        : m_font(WidgetStyle::inter(11))
        , m_metrics(m_font)
    {
    }

    qint64 redraw(const LiveLists &lists)
    {
        qint64 pixels = 0;
        pixels += sedentary(lists).sizeInBytes();
        pixels += statistics(lists.heartRatePoints, {{100, 1}, {60, 1}}, 50,
                             std::max(100.0, lists.heartRateMaxText.toDouble() + 10), kHeartRate,
                             {{60, QStringLiteral("60 bpm")}, {100, QStringLiteral("100 bpm")}})
                      .sizeInBytes();
        pixels += statistics(lists.spo2Points, {{100, 1}, {90, 1}}, 80, 110, kSpo2,
                             {{90, QStringLiteral("90 %")}, {100, QStringLiteral("100 %")}})
                      .sizeInBytes();
        return pixels;
    }

private:
    static constexpr QRgb kHeartRate = 0xFF444C85;
    static constexpr QRgb kSpo2 = 0xFFDB7402;
    static constexpr QRgb kReference = 0xFFE0E0E0;

    struct Frame
    {
        QImage image;
        QPainter painter;
        QRectF plot;
        int count = 0;
        double minimum = 0, maximum = 1;

        explicit Frame(int categories)
            : image(kChartSize, QImage::Format_ARGB32_Premultiplied)
            , count(categories)
        {
            image.fill(Qt::white);
            painter.begin(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            plot = QRectF(QPointF(0, 0), QSizeF(kChartSize)).adjusted(8, 8, -62, -24);
        }
        // Categories sit between the ticks.
        qreal x(int category) const { return plot.left() + (category + 0.5) * plot.width() / count; }
        qreal y(double value) const
        {
            return plot.bottom() - (value - minimum) / (maximum - minimum) * plot.height();
        }
        // The picture (a copy taken while painting would copy the pixels).
        QImage finish()
        {
            painter.end();
            return image;
        }
    };

    template <typename Point>
    void labels(Frame &frame, const QList<Point> &points, const QMap<double, QString> &valueLabels)
    {
        frame.painter.setFont(m_font);
        frame.painter.setPen(QColor(0xFF757575));
        const qreal height = m_metrics.height();
        for (int i = 0; i < points.size(); i += 60) {
            const QRectF box(frame.x(i) - 30, frame.plot.bottom() + 4, 60, height);
            frame.painter.drawText(box, Qt::AlignCenter, points.at(i).x);
        }
        for (auto it = valueLabels.cbegin(); it != valueLabels.cend(); ++it) {
            const QRectF box(frame.plot.right() + 8, frame.y(it.key()) - height / 2, 54, height);
            frame.painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, it.value());
        }
    }

    void line(Frame &frame, double value, QRgb color, qreal width)
    {
        frame.painter.setPen(QPen(QColor::fromRgba(color), width));
        frame.painter.drawLine(QPointF(frame.x(0), frame.y(value)), QPointF(frame.x(frame.count - 1), frame.y(value)));
    }

    QImage sedentary(const LiveLists &lists)
    {
        const QList<ChartDataWeek1> &points = lists.sedentaryPoints;
        Frame frame(int(points.size()));
        qint64 highest = 240;
        for (const ChartDataWeek1 &point : points)
            highest = std::max(highest, point.y);
        frame.maximum = std::ceil(highest / 240.0) * 240;
        // The area, a piece per run of values (a 0 is a gap), faded from its
        // middle down.
        QLinearGradient fade(0, frame.y(highest) + (frame.plot.bottom() - frame.y(highest)) * 0.5, 0,
                             frame.plot.bottom());
        fade.setColorAt(0, QColor::fromRgba(0x69ACAEEC));
        fade.setColorAt(1, QColor::fromRgba(0x00D6D7F7));
        QPainterPath area;
        QPolygonF border;
        QList<QPolygonF> borders;
        for (int i = 0; i <= points.size(); ++i) {
            if (i < points.size() && points.at(i).y != 0) {
                border.append(QPointF(frame.x(i), frame.y(double(points.at(i).y))));
                continue;
            }
            if (border.isEmpty())
                continue;
            QPolygonF piece = border;
            piece.append(QPointF(border.last().x(), frame.plot.bottom()));
            piece.append(QPointF(border.first().x(), frame.plot.bottom()));
            area.addPolygon(piece);
            borders.append(border);
            border.clear();
        }
        frame.painter.fillPath(area, fade);
        frame.painter.setPen(QPen(QColor::fromRgba(kHeartRate), 1));
        for (const QPolygonF &piece : std::as_const(borders))
            frame.painter.drawPolyline(piece);
        line(frame, 240, kReference, 1.4);
        frame.painter.setPen(QPen(QColor::fromRgba(kReference), 1));
        frame.painter.drawLine(frame.plot.bottomLeft(), frame.plot.bottomRight());
        labels(frame, points, {{0, QStringLiteral("0 hr")}, {240, QStringLiteral("4 hr")}});
        return frame.finish();
    }

    QImage statistics(const QList<ChartDataWeek> &points, const QList<std::pair<double, qreal>> &lines,
                      double minimum, double maximum, QRgb color, const QMap<double, QString> &valueLabels)
    {
        Frame frame(int(points.size()));
        frame.minimum = minimum;
        frame.maximum = maximum;
        for (const auto &[value, width] : lines)
            line(frame, value, kReference, width);
        // The readings: a 0 is left out and its neighbours joined; a small
        // round marker on every reading.
        QPolygonF readings;
        readings.reserve(points.size());
        for (int i = 0; i < points.size(); ++i) {
            if (points.at(i).y != 0)
                readings.append(QPointF(frame.x(i), frame.y(points.at(i).y)));
        }
        frame.painter.setPen(QPen(QColor::fromRgba(color), 1.5));
        frame.painter.drawPolyline(readings);
        const QImage &dot = marker(color);
        for (const QPointF &point : std::as_const(readings))
            frame.painter.drawImage(QRectF(point.x() - 1.5, point.y() - 1.5, 3, 3), dot);
        labels(frame, points, valueLabels);
        return frame.finish();
    }

    // A marker drawn once, at four times its size, and scaled into place at
    // every reading.
    const QImage &marker(QRgb color)
    {
        QImage &image = m_markers[color];
        if (image.isNull()) {
            image = QImage(12, 12, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(color));
            painter.drawEllipse(QRectF(0, 0, 12, 12));
        }
        return image;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    std::map<QRgb, QImage> m_markers;
};

void PlainReference(benchmark::State &state)
{
    PlainCharts charts;
    drawNewDays(state, charts);
}
BENCHMARK(PlainReference)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", slowestOf);

// The chart descriptions alone (no widget): the cost of building them on
// every redraw.
void SpecsOnly(benchmark::State &state)
{
    const LiveLists lists = makeDay(1);
    for (auto _ : state) {
        ChartSpec specs[3] = {
            LiveCharts::sedentary(lists.sedentaryPoints, lists.sedentaryLine),
            LiveCharts::heartRate(lists.heartRatePoints, lists.heartRateLine60, lists.heartRateLine80,
                                  lists.heartRateLine100, lists.heartRateMinText, lists.heartRateMaxText),
            LiveCharts::spo2(lists.spo2Points, lists.spo2Line80, lists.spo2Line90, lists.spo2Line100,
                             lists.spo2MinText, lists.spo2MaxText),
        };
        benchmark::DoNotOptimize(specs);
    }
}
BENCHMARK(SpecsOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", slowestOf);

// Prints the ratio of the chart widgets to the plain reference at the end
// of the run, in processor time (the medians of the repetitions, when there
// are some).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            const std::string name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                m_times[name].push_back({median, run.GetAdjustedCPUTime()});
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio() const
    {
        const double chart = time("NewData"), plain = time("PlainReference");
        if (chart > 0 && plain > 0)
            std::printf("NewData / PlainReference (processor time): %.2fx (goal at most 1.0x)\n", chart / plain);
    }

private:
    double time(const std::string &name) const
    {
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return 0;
        for (const auto &[median, value] : it->second) {
            if (median)
                return value;
        }
        return it->second.front().second;
    }

    std::map<std::string, std::vector<std::pair<bool, double>>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The axis-label routines write each labelled value to the debug output.
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);
    AppFonts::install(); // the labels measured as the program measures them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
