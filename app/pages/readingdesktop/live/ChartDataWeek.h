#pragma once

// A point of the live page's heart-rate and SpO2 charts and of their
// reference lines.

#include <QString>

namespace livepage {

struct ChartDataWeek
{
    QString x;      // the category label
    QString z;      // a second label
    double y = 0;   // the value; 0 is drawn as an empty point

    bool operator==(const ChartDataWeek &) const = default;
};

} // namespace livepage
