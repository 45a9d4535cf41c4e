#pragma once

// One point of the report page's charts: the category label `x`, a second
// label `z` (shown in the tooltip) and the value `y`. Made once, appended to
// one list and never changed.

#include <QString>

namespace reportpage {

struct ChartDataWeek
{
    QString x;
    QString z;
    double y = 0;

    bool operator==(const ChartDataWeek &) const = default;
};

} // namespace reportpage
