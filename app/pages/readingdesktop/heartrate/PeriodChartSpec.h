#pragma once

// The chart of one period on the statistics pages, as a ChartSpec: the area
// of the readings (through the category and value mappers, so a reading of
// 0 is an empty point), the upper and lower reference lines in light grey
// and the middle line, transparent. The pages choose the variant-dependent
// parts (series colour, empty-point mode, label interval, axis line, value
// range and labels, tooltip texts) in PeriodChartLook.

#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"
#include "widgets/ChartSpec.h"

#include <QColor>

#include <optional>

struct PeriodChartLook
{
    QColor seriesColor;
    ChartEmptyPointMode emptyPointMode = ChartEmptyPointMode::Drop;
    int labelInterval = 1;
    bool categoryLineVisible = false;
    std::optional<double> minimum; // both set: a fixed range; otherwise automatic
    std::optional<double> maximum;
    ChartValueLabelCallback labelText;
    ChartTooltipCallback tooltipText;
};

class PeriodChartSpec
{
public:
    PeriodChartSpec() = delete;

    static QColor borderColor() { return QColor::fromRgba(0xFF444C85); }
    static QColor gradientTop() { return QColor::fromRgba(0x69ACAEEC); }
    static QColor gradientBottom() { return QColor::fromRgba(0x00D6D7F7); }
    static QColor referenceLineColor() { return QColor::fromRgba(0xFFE0E0E0); }

    // Every category labelled without readings; with readings every 60th on
    // Today, every 31st on the Year, else every 24th.
    static int labelInterval(int period, bool hasReadings)
    {
        if (!hasReadings)
            return 1;
        switch (period) {
        case 1:
            return 60;
        case 4:
            return 31;
        default:
            return 24;
        }
    }

    // Empty points leave a gap only on Today with readings; elsewhere they
    // are dropped.
    static ChartEmptyPointMode emptyPointMode(int period, bool hasReadings)
    {
        return period == 1 && hasReadings ? ChartEmptyPointMode::Gap : ChartEmptyPointMode::Drop;
    }

    template <typename Point>
    static QList<ChartPoint> points(const QList<Point> &list)
    {
        QList<ChartPoint> out;
        out.reserve(list.size());
        for (int i = 0; i < list.size(); ++i) {
            const Point &point = list.at(i);
            out.append(ChartPoint{PeriodChartSeries::category(point, i), PeriodChartSeries::value(point, i), point.z});
        }
        return out;
    }

    template <typename Point>
    static ChartSpec build(const PeriodChartLists<Point> &lists, const PeriodChartLook &look)
    {
        ChartSpec spec;

        ChartSeriesSpec area;
        area.kind = ChartSeriesKind::Area;
        area.name = QStringLiteral("readings");
        area.points = points(lists.readings);
        area.emptyPointMode = look.emptyPointMode;
        area.color = look.seriesColor;
        area.width = 2;
        area.borderColor = borderColor();
        area.gradient = ChartGradient{gradientTop(), gradientBottom(), 0.5, 1.0};
        area.marker.visible = true;
        area.marker.shape = ChartMarkerShape::Circle;
        area.marker.size = 5;
        area.marker.fill = borderColor();
        area.marker.borderColor = look.seriesColor;
        area.marker.borderWidth = 1;
        area.tooltip = true;
        area.tooltipText = look.tooltipText;
        spec.series.append(area);

        const auto line = [](const QString &name, const QList<Point> &list, const QColor &colour) {
            ChartSeriesSpec series;
            series.kind = ChartSeriesKind::Line;
            series.name = name;
            series.points = points(list);
            series.color = colour;
            series.width = 1;
            return series;
        };
        spec.series.append(line(QStringLiteral("upper"), lists.upper, referenceLineColor()));
        spec.series.append(line(QStringLiteral("lower"), lists.lower, referenceLineColor()));
        spec.series.append(line(QStringLiteral("middle"), lists.middle, QColor(Qt::transparent)));

        spec.categoryAxis.labelInterval = look.labelInterval;
        spec.categoryAxis.lineVisible = look.categoryLineVisible;
        spec.valueAxis.opposite = true;
        spec.valueAxis.interval = 10;
        spec.valueAxis.minimum = look.minimum;
        spec.valueAxis.maximum = look.maximum;
        spec.valueAxis.labelText = look.labelText;
        spec.valueAxis.lineVisible = false;
        return spec;
    }
};
