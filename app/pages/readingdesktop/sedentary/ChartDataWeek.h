#pragma once

// A point of the sedentary-time page's Week, Month and Year charts (area and
// 240-minute line): the category label `x` and the minutes `y`. Made once,
// appended to one list and never changed.

#include <QString>

namespace sedentarypage {

struct ChartDataWeek
{
    QString x;
    double y = 0;

    bool operator==(const ChartDataWeek &) const = default;
};

} // namespace sedentarypage
