#pragma once

// How the sedentary-time page draws a period's chart from its state. Pure
// functions.
//
// Two series: the area of the sedentary minutes (tooltips "HH hrs, MM min"
// under the point's category; a 0 is an empty point: a gap on Day, dropped
// on the other periods) and the 240-minute line in light grey. Day: the area
// fades out below the middle of the plot, no markers, a line of 0.5, a
// category label every 120; Week, Month and Year: a flat fill, round dark
// markers, a line of 1, labels every category (Month: every 24th). The value
// axis sits on the right, from 0 up to where the values need; its interval
// follows the period's longest hours h (minutes):
//
//   h            Day      Week, Month, Year
//   0            30       30
//   1 to 4       h x 60   h x 60
//   5 or more    h x 60   240
//
// and its labels read the minutes as hours ("0.5 hr", "10 hr").

#include "widgets/ChartSpec.h"

#include <QString>

class SedentaryPageState;

class SedentaryCharts
{
public:
    SedentaryCharts() = delete;

    // The value axis's interval in minutes for a period's longest hours (a
    // negative count, which no Longest text should give, counts as 0).
    static double valueInterval(int period, qint64 longestHours);
    // The label at a value: its whole minutes as hours, followed by " hr".
    static QString axisLabel(double value);
    // Every how many categories a label stands.
    static int labelInterval(int period);
    // The tooltip of an area point: its category over its minutes.
    static ChartTooltipText tooltip(const ChartPoint &point);

    // The whole chart of a period as the state holds it now.
    static ChartSpec chartSpec(const SedentaryPageState &state, int period);
};
