/*
 * Computes every piece of the report's two chart specs from plain inputs. valueRange and axisLabel
 * feed the value axis that chartSpec builds. tooltip and realText give the readings line its
 * tapped text. forPrint takes a spec chartSpec already built and thickens its labels and lines for
 * the PDF. None of the functions keeps state, so they can be called in any order.
 */
#include "pages/readingdesktop/report/ReportCharts.h"

#include "pages/readingdesktop/heartrate/HeartRateCharts.h"
#include "pages/readingdesktop/heartrate/PeriodChartSpec.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"

#include <cmath>

ReportCharts::Range ReportCharts::valueRange(Kind kind, Use use, bool hasPoints, const QString &lowest,
                                             const QString &highest)
{
    // Without readings, lowest and highest are never looked at, so every kind and use gets 60 to
    // 110.
    if (!hasPoints)
        return {60, 110};
    const std::optional<qint64> low = PeriodStatistics::wholeNumber(lowest);
    const std::optional<qint64> high = PeriodStatistics::wholeNumber(highest);
    // The lowest picks the case: a highest that parses does not help when the lowest does not.
    if (!low) {
        if (kind == Kind::HeartRate)
            return {50, 110};
        return {use == Use::History ? 80.0 : 50.0, 110};
    }
    if (kind == Kind::HeartRate)
        return {double(HeartRateCharts::minimum(*low, 100)), high ? double(*high + 10) : 110.0};
    // The SpO2 top only rises past 110 when the highest is over 100: highest 98 gives 110, highest
    // 104 gives 114.
    return {double(HeartRateCharts::minimum(*low, 10)), high && *high > 100 ? double(*high + 10) : 110.0};
}

QString ReportCharts::axisLabel(Kind kind, Use use, double value)
{
    // Truncation is toward zero, so 99.9 compares as 99 and is unlabelled, while 100.4 reads "100
    // bpm".
    const qint64 whole = qint64(std::trunc(value));
    if (kind == Kind::HeartRate && (whole == 60 || whole == 100))
        return QString::number(whole) + QStringLiteral(" bpm");
    // The History tab labels the SpO2 chart's lower line (90); the printed
    // picture labels 60 and 100.
    const qint64 lowerLabel = use == Use::History ? 90 : 60;
    if (kind == Kind::Spo2 && (whole == lowerLabel || whole == 100))
        return QString::number(whole) + QStringLiteral(" %");
    return QString();
}

QColor ReportCharts::seriesColor(Kind kind)
{
    return kind == Kind::HeartRate ? QColor::fromRgba(0xFF444C85) : QColor::fromRgba(0xFFDB7402);
}

QString ReportCharts::realText(double value)
{
    // The 1e15 bound keeps the qint64 cast in range and exact. Non-finite and fractional values
    // fall through to 15 significant digits, so 72.5 reads "72.5".
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', 15);
}

ChartTooltipText ReportCharts::tooltip(const ChartPoint &point)
{
    // A point without a value reads "0.0".
    return {point.label, realText(point.value.value_or(0))};
}

ChartSpec ReportCharts::chartSpec(Kind kind, Use use, const Lists &lists, double interval, const QString &lowest,
                                  const QString &highest)
{
    ChartSpec spec;
    const auto line = [](const QString &name, const QList<reportpage::ChartDataWeek> &list, const QColor &colour) {
        ChartSeriesSpec series;
        series.kind = ChartSeriesKind::Line;
        series.name = name;
        series.points = PeriodChartSpec::points(list);
        series.emptyPointMode = ChartEmptyPointMode::Drop;
        series.color = colour;
        series.width = 1;
        return series;
    };
    // The readings series must stay first: forPrint treats index 0 as the readings line and every
    // later series as a reference line.
    ChartSeriesSpec readings = line(QStringLiteral("readings"), lists.readings, seriesColor(kind));
    readings.tooltip = true;
    readings.tooltipText = [](const ChartPoint &point, int) { return tooltip(point); };
    spec.series.append(readings);
    spec.series.append(line(QStringLiteral("upper"), lists.upper, referenceLineColor()));
    spec.series.append(line(QStringLiteral("lower"), lists.lower, referenceLineColor()));

    // Intervals below 1, including 0 and negatives, become 1; fractions are truncated, so 2.7
    // gives 2.
    spec.categoryAxis.labelInterval = qMax(1, int(interval));
    spec.categoryAxis.labelsVisible = false;
    spec.categoryAxis.lineVisible = false;
    // Only the readings list counts as having points; the reference lines are always drawn and do
    // not count.
    const Range range = valueRange(kind, use, !lists.readings.isEmpty(), lowest, highest);
    spec.valueAxis.opposite = true;
    spec.valueAxis.interval = 10;
    spec.valueAxis.minimum = range.minimum;
    spec.valueAxis.maximum = range.maximum;
    spec.valueAxis.labelText = [kind, use](double value) { return axisLabel(kind, use, value); };
    spec.valueAxis.lineVisible = false;
    spec.background = Qt::white;
    return spec;
}

ChartSpec ReportCharts::forPrint(ChartSpec spec, int pictureWidth, double printWidth)
{
    // The ratio is never below 1, so print never thins anything. A picture 800 wide printed 400 pt
    // gives 2: labels of at least 14 px, readings 1.6, reference lines stay at 1.
    const double pixelsPerPoint = printWidth > 0 ? qMax(1.0, pictureWidth / printWidth) : 1.0;
    spec.labelPixelSize = qMax(spec.labelPixelSize, int(std::lround(7 * pixelsPerPoint)));
    for (qsizetype i = 0; i < spec.series.size(); ++i)
        spec.series[i].width = qMax(spec.series[i].width, (i == 0 ? 0.8 : 0.5) * pixelsPerPoint);
    return spec;
}
