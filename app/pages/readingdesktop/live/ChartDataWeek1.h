#pragma once

// A point of the live page's sedentary chart and of its 240-minute line.

#include <QString>
#include <QtGlobal>

namespace livepage {

struct ChartDataWeek1
{
    QString x;      // the category label
    qint64 y = 0;   // minutes; 0 is drawn as an empty point
    QString z;      // a second label

    bool operator==(const ChartDataWeek1 &) const = default;
};

} // namespace livepage
