#pragma once

// A point of the sedentary-time page's Day chart (area and 240-minute line):
// the category label `x`, the minutes `y` and a second label `z` (the
// item's lable1). Made once, appended to one list and never changed.

#include <QString>
#include <QtGlobal>

namespace sedentarypage {

struct ChartDataWeek1
{
    QString x;
    qint64 y = 0;
    QString z;

    bool operator==(const ChartDataWeek1 &) const = default;
};

} // namespace sedentarypage
