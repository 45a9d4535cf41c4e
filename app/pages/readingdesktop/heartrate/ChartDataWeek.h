#pragma once

// One point of the heart-rate page's charts: the category label `x`, a second
// label `z` (the item's lable2, or the placeholder label itself; not shown)
// and the value `y`. Made once, appended to one list and never changed.

#include <QString>

namespace heartratepage {

struct ChartDataWeek
{
    QString x;
    QString z;
    double y = 0;

    bool operator==(const ChartDataWeek &) const = default;
};

} // namespace heartratepage
