/*
 * Pure helpers that turn an SPO2PageState period into a ChartSpec. chartSpec reads the period's
 * lists and texts, derives the value axis from the lowest and highest texts, picks the series
 * colour from the remark, and hands these with the label and tooltip callbacks to
 * PeriodChartSpec::build.
 */
#include "pages/readingdesktop/spo2/SPO2Charts.h"

#include "pages/readingdesktop/heartrate/PeriodStatistics.h"
#include "pages/readingdesktop/spo2/SPO2PageState.h"

#include <cmath>

namespace {

// Division rounded toward negative infinity. C++ `/` rounds toward zero, so one is subtracted when
// a remainder is left and the signs differ: -5 / 20 gives 0 and this gives -1.
qint64 spo2FloorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

} // namespace

qint64 SPO2Charts::minimum(qint64 lowest)
{
    // Lowest 95 gives 20 x floor(85 / 20) = 80; lowest 70 gives 60; lowest 5 gives 20 x -1 = -20.
    return 20 * spo2FloorDiv(lowest - 10, 20);
}

qint64 SPO2Charts::todayMaximum(qint64 highest)
{
    return highest > 100 ? highest + 10 : 110;
}

SPO2Charts::ValueAxis SPO2Charts::valueAxis(int period, bool hasReadings, const QString &lowest,
                                            const QString &highest)
{
    // No readings: the fixed range minimum(70) = 60 to 110.
    if (!hasReadings)
        return {double(minimum(70)), double(todayMaximum(100))};
    const std::optional<qint64> low = PeriodStatistics::wholeNumber(lowest);
    const std::optional<qint64> high = PeriodStatistics::wholeNumber(highest);
    // Either text unreadable: Today falls back to minimum(90) = 80 to 110, the other periods get
    // both bounds absent, which is the automatic range.
    if (!low || !high) {
        if (period == 1)
            return {double(minimum(90)), double(todayMaximum(100))};
        return {};
    }
    if (period == 1)
        return {double(minimum(*low)), double(todayMaximum(*high))};
    // Week, Month and Year use the plain highest plus 10, so highest 98 gives a maximum of 108 and
    // not 110.
    return {double(minimum(*low)), double(*high + 10)};
}

QString SPO2Charts::axisLabel(double value)
{
    // Truncated first, so 90.4 still gets the "90 %" label.
    const qint64 whole = qint64(std::trunc(value));
    if (whole == 90 || whole == 100)
        return QString::number(whole) + QStringLiteral(" %");
    return QString();
}

QColor SPO2Charts::seriesColor(int period, const QString &remark)
{
    // Month (3) never takes the remark colour, whatever its remark.
    if (period != 3 && !remark.isEmpty())
        return QColor::fromRgba(0xFFDB7402);
    return QColor::fromRgba(0x69ACAEEC);
}

ChartTooltipText SPO2Charts::tooltip(const ChartPoint &point)
{
    // A point without a value shows "0 %".
    return {QString::number(qint64(std::trunc(point.value.value_or(0)))) + QStringLiteral(" %"), point.category};
}

ChartSpec SPO2Charts::chartSpec(const SPO2PageState &state, int period)
{
    const SPO2PageState::ChartLists &lists = state.chartLists(period);
    const PeriodStatisticsState::PeriodTexts &texts = state.current(period);
    const bool hasReadings = !lists.readings.isEmpty();
    const ValueAxis axis = valueAxis(period, hasReadings, texts.lowest, texts.highest);

    PeriodChartLook look;
    look.seriesColor = seriesColor(period, texts.remark);
    look.emptyPointMode = PeriodChartSpec::emptyPointMode(period, hasReadings);
    look.labelInterval = PeriodChartSpec::labelInterval(period, hasReadings);
    // The lambdas capture nothing and call the static helpers, so the spec holds no reference to
    // the state.
    look.categoryLineVisible = false;
    look.minimum = axis.minimum;
    look.maximum = axis.maximum;
    look.labelText = [](double value) { return axisLabel(value); };
    look.tooltipText = [](const ChartPoint &point, int) { return tooltip(point); };
    return PeriodChartSpec::build(lists, look);
}
