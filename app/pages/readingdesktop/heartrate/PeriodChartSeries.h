#pragma once

// The period charts of the statistics pages: the four lists of points of one
// period (the readings and three reference lines of constant value), how
// they are built from an answer's items, the placeholder labels of a period
// without readings, and the two mappers through which every reading chart
// takes a point's category and value.
//
// Point is a chart point type with the fields x (category), z (second
// label) and y (value): heartratepage::ChartDataWeek, spo2page::ChartData.

#include "model/JsonModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The values of a page's three reference lines.
struct ReferenceLines
{
    double upper;
    double lower;
    double middle;
};

template <typename Point>
struct PeriodChartLists
{
    QList<Point> readings; // drawn as the area; empty selects the chart without readings
    QList<Point> upper;
    QList<Point> lower;
    QList<Point> middle; // drawn transparent

    void clear()
    {
        readings.clear();
        upper.clear();
        lower.clear();
        middle.clear();
    }
    bool isEmpty() const { return readings.isEmpty() && upper.isEmpty() && lower.isEmpty() && middle.isEmpty(); }
    bool operator==(const PeriodChartLists &) const = default;
};

class PeriodChartSeries
{
public:
    PeriodChartSeries() = delete;

    // The category mapper: the point's x (the index is ignored).
    template <typename Point>
    static QString category(const Point &point, int index = 0)
    {
        Q_UNUSED(index)
        return point.x;
    }

    // The value mapper: the point's y, or nothing (an empty point) when y is
    // exactly 0, negative zero included (the index is ignored).
    template <typename Point>
    static std::optional<double> value(const Point &point, int index = 0)
    {
        Q_UNUSED(index)
        if (point.y == 0)
            return std::nullopt;
        return point.y;
    }

    // The placeholder labels of a period without readings (1 Today: "0".."23";
    // 2 Week: "Sun".."Sat" with "Thr"; 3 Month: 31 labels "1Mar".."31Mar" with
    // the month of `now` in local time, whatever its length; 4 Year:
    // "Jan".."Dec"). `now` is read as an instant; the month's abbreviation
    // comes from its UTC text through setDateTimeUtcToLocalNew.
    static QStringList placeholderLabels(int period, const QDateTime &now);

    // An item's reading written as text and read as a real number: 72,
    // 72.5, "72" and " 72.0 " are accepted; a missing reading, "abc", a
    // boolean or a value that is not finite throw std::invalid_argument.
    static double readingValue(const std::optional<Json> &reading);
    static double readingValue(const std::optional<qint64> &reading);

    // A label of an item: the text, or the word "null" when it is absent.
    static QString label(const std::optional<QString> &text);

    // Fills one period's lists from an answer's items (lists cleared first).
    // With items: one readings point per item (x = lable1, z = lable2,
    // y = the reading), then one point per item on each reference line.
    // Without items: no readings, and one point per placeholder label on
    // each reference line. Returns false when a reading did not read as a
    // number: the readings before it stay, and no reference point is made.
    template <typename Point, typename Item, typename ReadingOf>
    static bool build(PeriodChartLists<Point> &lists, const std::vector<Item> &items, ReadingOf readingOf,
                      const ReferenceLines &lines, int period, const QDateTime &now)
    {
        lists.clear();
        if (items.empty()) {
            for (const QString &labelText : placeholderLabels(period, now)) {
                lists.upper.append(Point{labelText, labelText, lines.upper});
                lists.lower.append(Point{labelText, labelText, lines.lower});
                lists.middle.append(Point{labelText, labelText, lines.middle});
            }
            return true;
        }
        lists.readings.reserve(qsizetype(items.size()));
        for (const Item &item : items) {
            double y = 0;
            try {
                y = readingValue(readingOf(item));
            } catch (const std::invalid_argument &) {
                return false;
            }
            lists.readings.append(Point{label(item.lable1), label(item.lable2), y});
        }
        for (const Item &item : items) {
            const QString x = label(item.lable1);
            const QString z = label(item.lable2);
            lists.upper.append(Point{x, z, lines.upper});
            lists.lower.append(Point{x, z, lines.lower});
            lists.middle.append(Point{x, z, lines.middle});
        }
        return true;
    }
};
