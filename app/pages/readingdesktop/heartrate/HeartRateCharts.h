#pragma once

// How the heart-rate page draws a period's chart from its state: the chart
// variant (with or without readings), the value axis's range and labels, the
// category labels, the series colour and the tooltip texts. Pure functions.
//
// Value axis (interval 10, on the right):
//   tab     with readings, no lowest    with readings, lowest set          without readings
//   Today   50 to 110, labels A         F(lowest, 100) to G(highest), A    60 to 110, A
//   Week    40 to 110, labels A         F(lowest, 100) to G(highest), B    60 to 110, A
//   Month   automatic, labels C         F(lowest, 10) to G(highest), A     60 to 110, A
//   Year    automatic, labels C         F(lowest, 10) to G(highest), A     60 to 110, A
// A lowest or highest text that is not a whole number ("", "null") counts as
// not set. Labels A: "60 bpm" and "100 bpm" only; B: also "0 bpm"; C: every
// value followed by " bpm".

#include "pages/readingdesktop/heartrate/PeriodChartSpec.h"

#include <QColor>
#include <QString>

#include <optional>

class HeartRatePageState;

class HeartRateCharts
{
public:
    HeartRateCharts() = delete;

    enum class Labels { A, B, C };

    struct ValueAxis
    {
        std::optional<double> minimum; // both absent: the automatic range
        std::optional<double> maximum;
        Labels labels = Labels::A;
        bool operator==(const ValueAxis &) const = default;
    };

    // F(L, d): with q = floor((L - 10) / d), 10 x floor((L - 10) / 10) when q
    // is even, else 10 x floor((L - 20) / 10); floors toward minus infinity.
    static qint64 minimum(qint64 lowest, qint64 divisor);
    // G(H): H + 10 when that is at least 100, else 100.
    static qint64 maximum(qint64 highest);

    static ValueAxis valueAxis(int period, bool hasReadings, const QString &lowest, const QString &highest);
    // The label at a value (taken as a whole number); empty: no label.
    static QString axisLabel(Labels labels, double value);

    // Only the Today chart without readings draws its category axis line.
    static bool categoryLineVisible(int period, bool hasReadings);
    // The readings series' colour (the same on every chart).
    static QColor seriesColor();

    // The tooltip of a readings point: the value as a whole number (the
    // fraction dropped) followed by " bpm", over the point's category.
    static ChartTooltipText tooltip(const ChartPoint &point);

    // The whole chart of a period as the state holds it now.
    static ChartSpec chartSpec(const HeartRatePageState &state, int period);
};
