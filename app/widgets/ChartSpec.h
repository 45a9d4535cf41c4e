#pragma once

// A chart described as plain values: what ChartWidget draws. A page builds a
// ChartSpec from its point lists on every redraw and hands it to
// ChartWidget::setSpec(); the widget compares it with the spec it shows and
// touches the Qt Charts series only when the data or the styling changed.
//
// Model of the chart:
// - a category axis across: one category per distinct point category text,
//   in the order in which the texts first appear (first series first); point
//   i of a category sits in the middle of that category's band;
// - a value axis up, by default on the right-hand side;
// - series drawn in list order (later series on top): lines, areas filled
//   down to the bottom of the plot, or columns;
// - a point without a value is an empty point: it leaves a gap in its series
//   (EmptyPointMode::Gap) or is left out so that its neighbours join (Drop).
//
// Callbacks (axis labels, tooltip texts) are not part of the comparison that
// decides whether the chart changed: the widget always keeps the latest ones,
// but calls the label callback again only when the axis itself changed.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One point of a series.
struct ChartPoint
{
    QString category;              // the category label on the x axis
    std::optional<double> value;   // none: an empty point
    QString label;                 // a second label (shown by tooltips that ask for it)

    bool operator==(const ChartPoint &) const = default;
};

enum class ChartSeriesKind {
    Line,   // a polyline through the points
    Area,   // a filled area from the points down to the bottom of the plot
    Column, // one bar per point, from the bottom of the plot up to the value
};

enum class ChartEmptyPointMode {
    Gap,  // the series is interrupted at an empty point
    Drop, // an empty point is left out; its neighbours are joined
};

enum class ChartMarkerShape { Circle, Square };

// Point markers of a line or area series (drawn on every point with a value).
struct ChartMarker
{
    bool visible = false;
    ChartMarkerShape shape = ChartMarkerShape::Circle;
    double size = 5;           // diameter / side, logical pixels
    QColor fill;               // invalid: the series colour
    QColor borderColor;        // invalid: the fill colour
    double borderWidth = 0;

    bool operator==(const ChartMarker &) const = default;
};

// A vertical linear gradient over the bounding rectangle of a whole area
// series (all its segments together): `from` and `to` are fractions of the
// rectangle's height measured from its top (0.5 = the middle, 1 = the
// bottom); above `from` the fill is `top`, below `to` it is `bottom`.
struct ChartGradient
{
    QColor top;
    QColor bottom;
    double from = 0;
    double to = 1;

    bool operator==(const ChartGradient &) const = default;
};

// What a tooltip shows: a header line over a divider over a text. An empty
// header shows the text alone.
struct ChartTooltipText
{
    QString header;
    QString text;

    bool operator==(const ChartTooltipText &) const = default;
};

// Makes a tooltip's texts for a tapped point (its index in the series'
// points list).
using ChartTooltipCallback = std::function<ChartTooltipText(const ChartPoint &point, int pointIndex)>;

struct ChartSeriesSpec
{
    ChartSeriesKind kind = ChartSeriesKind::Line;
    QString name;                  // for diagnostics and the default tooltip header
    QList<ChartPoint> points;
    ChartEmptyPointMode emptyPointMode = ChartEmptyPointMode::Gap;

    // Line: the line colour. Area: the flat fill when there is no gradient.
    // Column: the bar fill. A transparent colour hides the series, which
    // still counts towards the automatic value range.
    QColor color = QColor(0xFF444C85);
    // Line width; for an area the width of its top-edge border.
    double width = 1;
    // Area only: the border drawn along the top edge of the area (never
    // along its sides or its bottom); invalid or a width of 0: no border.
    QColor borderColor;
    // Area only: a gradient fill in place of the flat colour.
    std::optional<ChartGradient> gradient;
    // Column only: the bar width as a fraction of the category band.
    double columnWidth = 0.7;

    ChartMarker marker;

    // Tooltips: a tap on a point of this series shows one (see ChartSpec).
    bool tooltip = false;
    // Fills the tooltip; without one the header is the series name and the
    // text "category : value".
    ChartTooltipCallback tooltipText;

    // Equal data and styling; the tooltip callback is not compared.
    bool operator==(const ChartSeriesSpec &other) const;
};

enum class ChartLabelPlacement {
    BetweenTicks, // each label in the middle of its category band
    OnTicks,      // the first and last category sit on the plot's edges
};

struct ChartCategoryAxisSpec
{
    int labelInterval = 1;         // label every Nth category: 0, N, 2N, ...
    bool labelsVisible = true;
    ChartLabelPlacement labelPlacement = ChartLabelPlacement::BetweenTicks;
    bool lineVisible = false;      // the axis line along the bottom of the plot
    QColor lineColor = QColor(0xFFB0B0B0);
    double lineWidth = 1;

    bool operator==(const ChartCategoryAxisSpec &) const = default;
};

using ChartValueLabelCallback = std::function<QString(double value)>;

struct ChartValueAxisSpec
{
    bool opposite = true;          // true: labels on the right-hand side
    // A visible range; when either end is absent the range is automatic:
    // from the series' values (transparent series included), widened to
    // whole intervals with some headroom (ChartRules::automaticRange).
    std::optional<double> minimum;
    std::optional<double> maximum;
    // Distance between labels; 0 picks a round interval for the range.
    double interval = 0;
    bool labelsVisible = true;
    // The text of the label at a value; without one, the value in decimal.
    // An empty text leaves that label out.
    ChartValueLabelCallback labelText;
    bool lineVisible = false;      // the axis line beside the labels
    QColor lineColor = QColor(0xFFB0B0B0);
    double lineWidth = 1;

    // Equal except for the label callback.
    bool operator==(const ChartValueAxisSpec &other) const;
};

struct ChartTooltipStyle
{
    QColor background = QColor(0xFF424242);
    QColor textColor = QColor(Qt::white);
    int textPixelSize = 12;
    int fadeInMs = 350;            // appearing animation
    int hideAfterMs = 3000;        // hidden this long after it is shown

    bool operator==(const ChartTooltipStyle &) const = default;
};

struct ChartSpec
{
    QList<ChartSeriesSpec> series;
    ChartCategoryAxisSpec categoryAxis;
    ChartValueAxisSpec valueAxis;
    ChartTooltipStyle tooltipStyle;
    QColor background = QColor(Qt::white);
    QColor labelColor = QColor(0xFF757575);
    int labelPixelSize = 11;

    // Equal data and styling (callbacks not compared).
    bool operator==(const ChartSpec &) const = default;
};
