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

#include "global/AppFonts.h"
#include "pages/readingdesktop/live/LiveCharts.h"
#include "widgets/ChartWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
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

void NewData(benchmark::State &state)
{
    const LiveLists days[2] = {makeDay(1), makeDay(2)};
    Charts charts;
    charts.redraw(days[0]);
    int turn = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(charts.redraw(days[turn]));
        turn ^= 1;
    }
    state.counters["rebuilds"] = double(charts.heartRate->seriesBuilds());
}
BENCHMARK(NewData)->Unit(benchmark::kMillisecond);

void FirstBuild(benchmark::State &state)
{
    const LiveLists day = makeDay(1);
    for (auto _ : state) {
        Charts charts;
        benchmark::DoNotOptimize(charts.redraw(day));
    }
}
BENCHMARK(FirstBuild)->Unit(benchmark::kMillisecond);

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
BENCHMARK(FirstData)->Unit(benchmark::kMillisecond);

void SameData(benchmark::State &state)
{
    const LiveLists day = makeDay(1);
    Charts charts;
    charts.redraw(day);
    for (auto _ : state)
        benchmark::DoNotOptimize(charts.redraw(day));
}
BENCHMARK(SameData)->Unit(benchmark::kMillisecond);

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
BENCHMARK(SpecsOnly)->Unit(benchmark::kMillisecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
