#pragma once

// How the SpO2 page draws a period's chart from its state: the chart variant
// (with or without readings), the value axis's range and labels, the
// category labels, the series colour and the tooltip texts. Pure functions.
//
// Value axis (interval 10, on the right; labels "90 %" and "100 %" only):
//   tab                with readings, no lowest   with readings, lowest set    without readings
//   Today              80 to 110                  M(lowest) to T(highest)      60 to 110
//   Week, Month, Year  automatic                  M(lowest) to highest + 10    60 to 110
// M(L) = 20 x floor((L - 10) / 20); T(H) = H + 10 when H > 100, else 110.
// A lowest or highest text that is not a whole number ("", "null") counts as
// not set.

#include "pages/readingdesktop/heartrate/PeriodChartSpec.h"

#include <QColor>
#include <QString>

#include <optional>

class SPO2PageState;

class SPO2Charts
{
public:
    SPO2Charts() = delete;

    struct ValueAxis
    {
        std::optional<double> minimum; // both absent: the automatic range
        std::optional<double> maximum;
        bool operator==(const ValueAxis &) const = default;
    };

    // M(L): the largest multiple of 20 at or below L - 10.
    static qint64 minimum(qint64 lowest);
    // T(H): H + 10 when H is above 100, else 110 (the Today chart).
    static qint64 todayMaximum(qint64 highest);

    static ValueAxis valueAxis(int period, bool hasReadings, const QString &lowest, const QString &highest);
    // "90 %" at 90, "100 %" at 100, nothing elsewhere (value taken whole).
    static QString axisLabel(double value);

    // The readings series' colour: on Today, Week and Year 0xFFDB7402 when
    // the period's remark is not "" (also "null"), else 0x69ACAEEC; the
    // Month always 0x69ACAEEC.
    static QColor seriesColor(int period, const QString &remark);

    // The tooltip of a readings point: the value as a whole number (the
    // fraction dropped) followed by " %", over the point's category.
    static ChartTooltipText tooltip(const ChartPoint &point);

    // The whole chart of a period as the state holds it now.
    static ChartSpec chartSpec(const SPO2PageState &state, int period);
};
