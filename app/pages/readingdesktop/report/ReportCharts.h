#pragma once

// How the report page draws its two charts, on the History tab and in the
// PDF: the value axis's visible range and labels, the series colours, the
// tooltip texts, and the whole ChartSpec. Pure functions.
//
// Value axis (interval 10, on the right), with F(L, D) the minimum rule of
// the statistics pages (HeartRateCharts::minimum):
//
//   chart                    case                          minimum        maximum
//   heart rate (History)     points, lowest L              F(L, 100)      highest + 10
//                            points, no lowest             50             110
//                            no points                     60             110
//   SpO2 (History)           points, lowest L              F(L, 10)       highest + 10 above 100, else 110
//                            points, no lowest             80             110
//                            no points                     60             110
//   heart rate (picture)     points, lowest L, highest H   F(L, 100)      H + 10
//                            points, no lowest             50             110
//                            no points                     60             110
//   SpO2 (picture)           points, lowest L, highest H   F(L, 10)       H + 10 above 100, else 110
//                            points, no lowest             50             110
//                            no points                     60             110
//
// A lowest that is not a whole number ("", "null") counts as no lowest; a
// highest that is not one, beside a lowest that is, gives the maximum 110.
// Labels: "60 bpm" and "100 bpm" on the heart-rate charts, "90 %" and
// "100 %" on the History tab's SpO2 chart, "60 %" and "100 %" on the SpO2
// picture; every other value is unlabelled.

#include "pages/readingdesktop/report/ChartDataWeek.h"
#include "widgets/ChartSpec.h"

#include <QColor>
#include <QList>
#include <QString>

class ReportCharts
{
public:
    ReportCharts() = delete;

    enum class Kind { HeartRate, Spo2 };
    enum class Use { History, Picture };

    struct Range
    {
        double minimum = 0;
        double maximum = 0;
        bool operator==(const Range &) const = default;
    };

    static Range valueRange(Kind kind, Use use, bool hasPoints, const QString &lowest, const QString &highest);
    // The label at a value (compared as a whole number); empty: no label.
    static QString axisLabel(Kind kind, Use use, double value);

    static QColor seriesColor(Kind kind);
    static QColor referenceLineColor() { return QColor::fromRgba(0xFFE0E0E0); }

    // A tapped point: its second label over its value written as a real
    // number (72 reads "72.0").
    static ChartTooltipText tooltip(const ChartPoint &point);
    static QString realText(double value);

    // A chart of the page: the readings line (width 1, tooltips), the two
    // reference lines in light grey, no markers, empty points (0) dropped;
    // no category labels, the category interval `interval`; the value axis
    // from valueRange.
    struct Lists
    {
        const QList<reportpage::ChartDataWeek> &readings;
        const QList<reportpage::ChartDataWeek> &upper; // 100
        const QList<reportpage::ChartDataWeek> &lower; // 60 or 90
    };
    static ChartSpec chartSpec(Kind kind, Use use, const Lists &lists, double interval, const QString &lowest,
                               const QString &highest);

    // A picture of `pictureWidth` logical pixels that the report prints
    // `printWidth` points wide: its labels and lines made as thick as they
    // must be to read in print (labels of 7 pt, the readings 0.8 pt, the
    // reference lines 0.5 pt), whatever the window's size.
    static ChartSpec forPrint(ChartSpec spec, int pictureWidth, double printWidth);
};
