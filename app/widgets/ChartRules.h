#pragma once

// The rules behind ChartWidget that need no painting: categories, empty-point
// segmentation, value-axis ranges and labels, whole-number parsing of
// statistics texts. All pure functions.

#include "widgets/ChartSpec.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A resolved value-axis range with its label interval.
struct ChartRange
{
    double minimum = 0;
    double maximum = 1;
    double interval = 1;

    bool operator==(const ChartRange &) const = default;
};

// A value-axis label: the value it stands at and its text.
struct ChartValueLabel
{
    double value = 0;
    QString text;

    bool operator==(const ChartValueLabel &) const = default;
};

class ChartRules
{
public:
    // A run of drawn points: x is the category index, y the value.
    using Segment = QList<QPointF>;
    using Segments = QList<Segment>;

    // The value of a chart point whose data value is y: none (an empty
    // point) for 0 and -0, y otherwise.
    static std::optional<double> emptyIfZero(double y);

    // A text read as a whole number ("85", " 85 ", "+85", "-3"); none for
    // the empty text, "null", "85.5", "85.0", "12abc" and numbers beyond
    // 64 bits.
    static std::optional<qint64> parseWholeNumber(const QString &text);

    // A number in decimal without a trailing ".0": 4 -> "4", 1.5 -> "1.5",
    // 0.25 -> "0.25", -0 -> "0".
    static QString formatNumber(double value);

    // The categories of the series: every distinct category text in the
    // order of first appearance, series by series.
    static QStringList categories(const QList<ChartSeriesSpec> &series);

    // The runs of points to draw. Points are placed at their category's
    // index (looked up in `categories`; the index in the list when it is
    // empty). Gap: a new run after each empty point; Drop: one run of all
    // points with a value. Runs are never empty.
    static Segments segments(const QList<ChartPoint> &points, const QStringList &categories,
                             ChartEmptyPointMode mode);

    // The segment without the inner points of its flat runs: a run of equal
    // values keeps only its first and last point, which draws the same line
    // (a reference line of a whole day becomes two points).
    static Segment withoutFlatInterior(const Segment &segment);

    // A round interval (1, 2, 2.5 or 5 times a power of ten) that cuts
    // `span` into about `desiredCount` steps.
    static double niceInterval(double span, int desiredCount = 5);

    // The automatic range of the values from `low` to `high`: widened to
    // whole intervals, plus one more interval at an end whose value lies
    // within about a third of an interval of that bound (so that the top
    // value never sits on the plot's edge); never below 0 for values that
    // are all at or above 0. `interval` 0 picks a round interval.
    static ChartRange automaticRange(double low, double high, double interval = 0);

    // The range the spec's value axis shows: the fixed minimum and maximum
    // when both are set, otherwise the automatic range of the values of
    // every series (transparent ones included); 0 to 1 without any value.
    static ChartRange valueRange(const ChartSpec &spec);

    // The labels from the range's minimum up to its maximum, one per
    // interval, through `labelText` (the decimal value without one); empty
    // texts are left out.
    static QList<ChartValueLabel> valueLabels(const ChartRange &range, const ChartValueLabelCallback &labelText);

    // The indexes of the labelled categories: 0, interval, 2 x interval ...
    static QList<int> labelledCategories(qsizetype count, int interval);

    // The x range of the plot for `count` categories.
    static std::pair<double, double> categoryRange(qsizetype count, ChartLabelPlacement placement);
};
