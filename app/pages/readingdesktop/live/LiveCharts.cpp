/*
 * Turns the live page's point lists and statistics texts into chart descriptions. Every point goes
 * through ChartRules::emptyIfZero, so a 0 reading becomes an empty point: reference lines leave a
 * gap there, while the readings line drops it and joins its neighbours. The heart-rate and SpO2
 * charts share statisticsChart, which stacks the reference lines and adds the readings only when
 * there are points. It fixes the value range only when heartRateRange or spo2Range returns one.
 * The axis label callbacks label only chosen values, and each writes the value it gets to the
 * lcDebugConsole category.
 */
#include "pages/readingdesktop/live/LiveCharts.h"

#include "global/DebugConsole.h"

#include <cmath>

using livepage::ChartDataWeek;
using livepage::ChartDataWeek1;

namespace {

constexpr int kLabelEveryHour = 60;        // one category per minute of the day
constexpr double kSedentaryInterval = 240; // minutes: a label every 4 hours
// Both statistics charts step their value axis by 10.
constexpr double kStatisticsInterval = 10;

// Keeps x as the category and z as the second label, in list order.
QList<ChartPoint> pointsOf(const QList<ChartDataWeek> &list)
{
    QList<ChartPoint> points;
    points.reserve(list.size());
    for (const ChartDataWeek &point : list)
        points.append({point.x, ChartRules::emptyIfZero(point.y), point.z});
    return points;
}

ChartSeriesSpec referenceLine(const QString &name, const QList<ChartDataWeek> &list, const QColor &color, double width)
{
    ChartSeriesSpec series;
    series.kind = ChartSeriesKind::Line;
    series.name = name;
    series.points = pointsOf(list);
    // A 0 on a reference line leaves a break instead of a join across it.
    series.emptyPointMode = ChartEmptyPointMode::Gap;
    series.color = color;
    series.width = width;
    return series;
}

ChartSeriesSpec readings(const QString &name, const QList<ChartDataWeek> &list, const QColor &color)
{
    ChartSeriesSpec series;
    series.kind = ChartSeriesKind::Line;
    series.name = name;
    series.points = pointsOf(list);
    // A missing reading (0) is left out and the line joins its neighbours.
    series.emptyPointMode = ChartEmptyPointMode::Drop;
    series.color = color;
    series.width = 1.5;
    // Markers are size-3 circles filled with the line's own colour, so each reading shows as a
    // solid dot on the 1.5-wide line.
    series.marker.visible = true;
    series.marker.shape = ChartMarkerShape::Circle;
    series.marker.size = 3;
    series.marker.fill = color;
    return series;
}

// A statistics chart: the reference lines under the readings line.
ChartSpec statisticsChart(const QList<ChartSeriesSpec> &lines, const ChartSeriesSpec &readingsSeries,
                          bool hasPoints, bool axisLineWithoutPoints,
                          const std::optional<LiveCharts::FixedRange> &range, ChartValueLabelCallback labelText)
{
    ChartSpec spec;
    spec.series = lines;
    // Without points the readings series is not added at all, so the chart holds only the
    // reference lines.
    if (hasPoints)
        spec.series.append(readingsSeries);
    // With points a label every 60 categories; without them every category is labelled.
    spec.categoryAxis.labelInterval = hasPoints ? kLabelEveryHour : 1;
    spec.categoryAxis.labelPlacement = ChartLabelPlacement::BetweenTicks;
    // The category axis line shows only on a chart without points, and only when the caller asks:
    // the heart-rate chart does, SpO2 does not.
    spec.categoryAxis.lineVisible = !hasPoints && axisLineWithoutPoints;
    spec.valueAxis.opposite = true;
    spec.valueAxis.interval = kStatisticsInterval;
    spec.valueAxis.lineVisible = false;
    spec.valueAxis.labelText = std::move(labelText);
    // Only a returned range sets the value axis limits; otherwise they are left as the spec
    // starts.
    if (range) {
        spec.valueAxis.minimum = range->minimum;
        spec.valueAxis.maximum = range->maximum;
    }
    return spec;
}

} // namespace

QColor LiveCharts::heartRateColor()
{
    return QColor::fromRgba(0xFF444C85);
}

QColor LiveCharts::spo2Color()
{
    return QColor::fromRgba(0xFFDB7402);
}

QColor LiveCharts::referenceLineColor()
{
    return QColor::fromRgba(0xFFE0E0E0);
}

QString LiveCharts::sedentaryLabel(double minutes)
{
    qCDebug(lcDebugConsole) << minutes;
    // Minutes become hours before formatting: 480 gives "8 hr".
    return ChartRules::formatNumber(minutes / 60) + QStringLiteral(" hr");
}

QString LiveCharts::heartRateLabel(double value)
{
    qCDebug(lcDebugConsole) << value;
    // Truncation makes 60.9 read "60 bpm" and 59.9 read "". With ticks every 10, only the 60 and
    // 100 ticks get text.
    const qint64 whole = qint64(std::trunc(value));
    if (whole == 60)
        return QStringLiteral("60 bpm");
    if (whole == 100)
        return QStringLiteral("100 bpm");
    return {};
}

QString LiveCharts::spo2Label(double value)
{
    qCDebug(lcDebugConsole) << value;
    const qint64 whole = qint64(std::trunc(value));
    if (whole == 90)
        return QStringLiteral("90 %");
    if (whole == 100)
        return QStringLiteral("100 %");
    return {};
}

std::optional<LiveCharts::FixedRange> LiveCharts::heartRateRange(bool hasPoints, const QString &minText,
                                                                 const QString &maxText)
{
    // Checked in order: no points wins over both texts, then an empty minimum text, then an
    // unparsable maximum. Example: maximum "120" gives 50 to 130; "85" gives 50 to 100.
    if (!hasPoints)
        return FixedRange {50, 110};
    if (minText.isEmpty())
        return std::nullopt;
    // A highest value that is not a whole number ("null" when the day has
    // no statistic) leaves the range automatic.
    const std::optional<qint64> highest = ChartRules::parseWholeNumber(maxText);
    if (!highest)
        return std::nullopt;
    return FixedRange {50, double(std::max<qint64>(100, *highest + 10))};
}

std::optional<LiveCharts::FixedRange> LiveCharts::spo2Range(bool hasPoints, const QString &minText,
                                                            const QString &maxText)
{
    if (!hasPoints)
        return FixedRange {80, 110};
    if (minText.isEmpty())
        return std::nullopt;
    const std::optional<qint64> highest = ChartRules::parseWholeNumber(maxText);
    if (!highest)
        return std::nullopt;
    // Example: maximum "100" gives 80 to 110, because it is not above 100; "104" gives 80 to 114.
    return FixedRange {80, *highest > 100 ? double(*highest + 10) : 110.0};
}

ChartSpec LiveCharts::sedentary(const QList<ChartDataWeek1> &sedentaryPoints, const QList<ChartDataWeek1> &sedentaryLine)
{
    ChartSeriesSpec area;
    area.kind = ChartSeriesKind::Area;
    area.name = QStringLiteral("Sedentary");
    // A 0 minute count leaves a gap in the area rather than a dip.
    area.emptyPointMode = ChartEmptyPointMode::Gap;
    area.points.reserve(sedentaryPoints.size());
    for (const ChartDataWeek1 &point : sedentaryPoints)
        area.points.append({point.x, ChartRules::emptyIfZero(double(point.y)), point.z});
    area.color = QColor::fromRgba(0x69ACAEEC);
    area.gradient = ChartGradient {QColor::fromRgba(0x69ACAEEC), QColor::fromRgba(0x00D6D7F7), 0.5, 1.0};
    area.borderColor = QColor::fromRgba(0xFF444C85);
    area.width = 1;

    // The line's category is its z: the label of the matching data point.
    ChartSeriesSpec line;
    line.kind = ChartSeriesKind::Line;
    line.name = QStringLiteral("240 min");
    line.emptyPointMode = ChartEmptyPointMode::Gap;
    line.points.reserve(sedentaryLine.size());
    for (const ChartDataWeek1 &point : sedentaryLine)
        line.points.append({point.z, ChartRules::emptyIfZero(double(point.y)), point.x});
    line.color = referenceLineColor();
    line.width = 1.4;

    ChartSpec spec;
    // The area comes first in the list, then the 240-minute line.
    spec.series = {area, line};
    spec.categoryAxis.labelInterval = kLabelEveryHour;
    spec.categoryAxis.labelPlacement = ChartLabelPlacement::BetweenTicks;
    spec.categoryAxis.lineVisible = true;
    spec.valueAxis.opposite = true;
    // One value step per 240 minutes, each labelled in hours through sedentaryLabel.
    spec.valueAxis.interval = kSedentaryInterval;
    spec.valueAxis.lineVisible = false;
    spec.valueAxis.labelText = &LiveCharts::sedentaryLabel;
    return spec;
}

ChartSpec LiveCharts::heartRate(const QList<ChartDataWeek> &heartRatePoints, const QList<ChartDataWeek> &heartRateLine60,
                                const QList<ChartDataWeek> &heartRateLine80, const QList<ChartDataWeek> &heartRateLine100,
                                const QString &heartRateMinText, const QString &heartRateMaxText)
{
    // hasPoints decides the reference line widths, the axis layout and the range together.
    const bool hasPoints = !heartRatePoints.isEmpty();
    // Without points the visible lines are drawn thicker (1.9 and 1.5) than the width of 1 they
    // get beside readings.
    const QList<ChartSeriesSpec> lines = {
        referenceLine(QStringLiteral("100"), heartRateLine100, referenceLineColor(), hasPoints ? 1 : 1.9),
        referenceLine(QStringLiteral("60"), heartRateLine60, referenceLineColor(), hasPoints ? 1 : 1.5),
        // Invisible, but it keeps 80 inside the automatic range.
        referenceLine(QStringLiteral("80"), heartRateLine80, Qt::transparent, 1),
    };
    return statisticsChart(lines, readings(QStringLiteral("Heart Rate"), heartRatePoints, heartRateColor()), hasPoints,
                           true, heartRateRange(hasPoints, heartRateMinText, heartRateMaxText),
                           &LiveCharts::heartRateLabel);
}

ChartSpec LiveCharts::spo2(const QList<ChartDataWeek> &spo2Points, const QList<ChartDataWeek> &spo2Line80,
                           const QList<ChartDataWeek> &spo2Line90, const QList<ChartDataWeek> &spo2Line100,
                           const QString &spo2MinText, const QString &spo2MaxText)
{
    const bool hasPoints = !spo2Points.isEmpty();
    const QList<ChartSeriesSpec> lines = {
        referenceLine(QStringLiteral("100"), spo2Line100, referenceLineColor(), hasPoints ? 1 : 1.9),
        referenceLine(QStringLiteral("90"), spo2Line90, referenceLineColor(), hasPoints ? 1 : 4.5),
        referenceLine(QStringLiteral("80"), spo2Line80, Qt::transparent, 1),
    };
    // false: the SpO2 chart shows no category axis line when it has no points.
    return statisticsChart(lines, readings(QStringLiteral("SPO2"), spo2Points, spo2Color()), hasPoints, false,
                           spo2Range(hasPoints, spo2MinText, spo2MaxText), &LiveCharts::spo2Label);
}
