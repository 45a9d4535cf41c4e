/*
 * Derives the heart-rate charts' value axis, axis labels, tooltip and colour from the page state's
 * chart lists and the period's lowest and highest texts, then hands them to
 * PeriodChartSpec::build. chartSpec is the entry point: it reads the state, decides whether there
 * are readings, computes the axis through valueAxis, minimum and maximum, and passes label and
 * tooltip callbacks that format values as whole bpm.
 */
#include "pages/readingdesktop/heartrate/HeartRateCharts.h"

#include "pages/readingdesktop/heartrate/HeartRatePageState.h"
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"

#include <cmath>

namespace {

// Rounds toward minus infinity: -7 / 10 gives -1, where plain C++ division gives 0.
qint64 heartRateFloorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

QString wholeText(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

qint64 HeartRateCharts::minimum(qint64 lowest, qint64 divisor)
{
    // With lowest 65 and divisor 10, q is 5, which is odd, so the result is 10 * floor(45 / 10) =
    // 40. Lowest 55 gives q 4, even, and also 40, while lowest 75 gives q 6 and 60.
    const qint64 q = heartRateFloorDiv(lowest - 10, divisor);
    if (q % 2 == 0)
        return 10 * heartRateFloorDiv(lowest - 10, 10);
    return 10 * heartRateFloorDiv(lowest - 20, 10);
}

qint64 HeartRateCharts::maximum(qint64 highest)
{
    // The result is at least 100: highest 85 gives 100, and highest 95 gives 105.
    return highest + 10 >= 100 ? highest + 10 : 100;
}

HeartRateCharts::ValueAxis HeartRateCharts::valueAxis(int period, bool hasReadings, const QString &lowest,
                                                      const QString &highest)
{
    // With no readings the axis is fixed at 60 to 110, whatever the texts say.
    if (!hasReadings)
        return {60, 110, Labels::A};
    const std::optional<qint64> low = PeriodStatistics::wholeNumber(lowest);
    const std::optional<qint64> high = PeriodStatistics::wholeNumber(highest);
    // A lowest or highest that wholeNumber cannot read keeps fixed bounds for periods 1 and 2.
    // Later periods are left unbounded, with every label shown.
    if (!low || !high) {
        switch (period) {
        case 1:
            return {50, 110, Labels::A};
        case 2:
            return {40, 110, Labels::A};
        default:
            return {std::nullopt, std::nullopt, Labels::C};
        }
    }
    // Periods 1 and 2 divide by 100 and the others by 10; this changes only the parity test in
    // minimum.
    const qint64 divisor = period <= 2 ? 100 : 10;
    return {double(minimum(*low, divisor)), double(maximum(*high)), period == 2 ? Labels::B : Labels::A};
}

QString HeartRateCharts::axisLabel(Labels labels, double value)
{
    const qint64 whole = qint64(std::trunc(value));
    // Values are truncated, so 60.7 prints as 60 bpm. Other values get no label unless the labels
    // kind is C.
    if (labels == Labels::C || whole == 60 || whole == 100 || (labels == Labels::B && whole == 0))
        return QString::number(whole) + QStringLiteral(" bpm");
    return QString();
}

bool HeartRateCharts::categoryLineVisible(int period, bool hasReadings)
{
    return period == 1 && !hasReadings;
}

QColor HeartRateCharts::seriesColor()
{
    return QColor::fromRgba(0x69ACAEEC);
}

ChartTooltipText HeartRateCharts::tooltip(const ChartPoint &point)
{
    // A point without a value reads 0 bpm, and 72.9 reads 72 bpm.
    return {wholeText(point.value.value_or(0)) + QStringLiteral(" bpm"), point.category};
}

ChartSpec HeartRateCharts::chartSpec(const HeartRatePageState &state, int period)
{
    const HeartRatePageState::ChartLists &lists = state.chartLists(period);
    const PeriodStatisticsState::PeriodTexts &texts = state.current(period);
    // Whether there are readings also decides the empty-point mode, the label interval and the
    // category line, not only the axis.
    const bool hasReadings = !lists.readings.isEmpty();
    const ValueAxis axis = valueAxis(period, hasReadings, texts.lowest, texts.highest);

    PeriodChartLook look;
    look.seriesColor = seriesColor();
    look.emptyPointMode = PeriodChartSpec::emptyPointMode(period, hasReadings);
    look.labelInterval = PeriodChartSpec::labelInterval(period, hasReadings);
    look.categoryLineVisible = categoryLineVisible(period, hasReadings);
    look.minimum = axis.minimum;
    look.maximum = axis.maximum;
    look.labelText = [labels = axis.labels](double value) { return axisLabel(labels, value); };
    look.tooltipText = [](const ChartPoint &point, int) { return tooltip(point); };
    return PeriodChartSpec::build(lists, look);
}
