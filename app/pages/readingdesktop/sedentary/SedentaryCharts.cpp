/*
 * Builds the sedentary page's chart description from SedentaryPageState. chartPoints turns the
 * state's lists into ChartPoints through PeriodChartSeries, and chartSpec pairs the area series
 * with the 240-minute line. valueInterval, labelInterval, axisLabel and tooltip supply the rules
 * that chartSpec plugs into the axes and the tooltips. Period 1 reads the state's day lists; every
 * other period reads that period's lists.
 */
#include "pages/readingdesktop/sedentary/SedentaryCharts.h"

#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "pages/readingdesktop/heartrate/PeriodChartSpec.h"
#include "pages/readingdesktop/sedentary/SedentaryPageState.h"
#include "widgets/ChartRules.h"

#include <cmath>

namespace {

template <typename Point>
QList<ChartPoint> chartPoints(const QList<Point> &list)
{
    QList<ChartPoint> points;
    points.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const Point &point = list.at(i);
        // The index is passed along so PeriodChartSeries can derive the category and value for
        // this position; the third field is left at its default.
        points.append(ChartPoint{PeriodChartSeries::category(point, i), PeriodChartSeries::value(point, i), {}});
    }
    return points;
}

} // namespace

double SedentaryCharts::valueInterval(int period, qint64 longestHours)
{
    // Zero or a negative count gives a 30-minute interval.
    if (longestHours <= 0)
        return 30;
    // Week with a longest of 3 hours gives 180, Week with 7 gives 240 (below), and Day with 7
    // gives 420.
    if (period == 1 || longestHours <= 4)
        return double(longestHours) * 60;
    return 240;
}

QString SedentaryCharts::axisLabel(double value)
{
    // The fraction is dropped before dividing, so 90.7 becomes 90 minutes, which is 1.5 hours.
    const double minutes = std::trunc(value);
    return ChartRules::formatNumber(minutes / 60) + QStringLiteral(" hr");
}

int SedentaryCharts::labelInterval(int period)
{
    switch (period) {
    case 1:
        return 120;
    case 3:
        return 24;
    default:
        return 1;
    }
}

ChartTooltipText SedentaryCharts::tooltip(const ChartPoint &point)
{
    // A point without a value reads as 0, that is "00 hrs, 00 min".
    return {point.category, SedentaryPageState::intToTimeLeft(qint64(std::trunc(point.value.value_or(0))))};
}

ChartSpec SedentaryCharts::chartSpec(const SedentaryPageState &state, int period)
{
    const bool day = period == 1;

    ChartSeriesSpec area;
    area.kind = ChartSeriesKind::Area;
    area.name = QStringLiteral("sedentary");
    area.points = day ? chartPoints(state.dayChartData()) : chartPoints(state.chartData(period));
    // A gap breaks the Day area at empty points; on the other periods those points are dropped and
    // the area joins its neighbours.
    area.emptyPointMode = day ? ChartEmptyPointMode::Gap : ChartEmptyPointMode::Drop;
    area.color = PeriodChartSpec::gradientTop();
    if (day)
        area.gradient = ChartGradient{PeriodChartSpec::gradientTop(), PeriodChartSpec::gradientBottom(), 0.5, 1.0};
    area.width = 1;
    area.borderColor = PeriodChartSpec::borderColor();
    if (!day) {
        area.marker.visible = true;
        area.marker.shape = ChartMarkerShape::Circle;
        area.marker.size = 5;
        area.marker.fill = PeriodChartSpec::borderColor();
        area.marker.borderColor = PeriodChartSpec::borderColor();
    }
    area.tooltip = true;
    // The point's index is not used; the text depends on the point alone.
    area.tooltipText = [](const ChartPoint &point, int) { return tooltip(point); };

    ChartSeriesSpec line;
    line.kind = ChartSeriesKind::Line;
    line.name = QStringLiteral("240 min");
    line.points = day ? chartPoints(state.dayLineData()) : chartPoints(state.lineData(period));
    line.color = PeriodChartSpec::referenceLineColor();
    line.width = day ? 0.5 : 1;

    ChartSpec spec;
    spec.series = {area, line};
    spec.categoryAxis.labelInterval = labelInterval(period);
    spec.categoryAxis.lineVisible = false;
    spec.valueAxis.opposite = true;
    // The areas are filled down to the bottom of the plot: it stands at no
    // time at all, whatever the values (the top follows them).
    spec.valueAxis.minimum = 0;
    // The interval follows the longest hours the state holds for this period, so it changes as
    // statistics arrive.
    spec.valueAxis.interval = valueInterval(period, state.longestHours(period));
    spec.valueAxis.labelText = &SedentaryCharts::axisLabel;
    spec.valueAxis.lineVisible = false;
    return spec;
}
