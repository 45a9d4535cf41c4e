#pragma once

// Draws a chart's axis labels and axis lines around its plot area: the
// category labels under the plot (every Nth category, as the spec asks), the
// value labels beside it, and the axis lines when asked for. The Qt axes of
// the chart only hold the ranges.
//
// Every category label asked for is drawn. Where the whole set would touch at
// the spec's type size, the labels get smaller type (down to a few pixels
// less), then turn by 45 degrees, then stand upright (90 degrees), each time
// at the largest size that keeps them apart; the chart gives the turned
// labels the room they need below the plot and left of it
// (categoryLayout()). Only a set too dense even upright at the smallest size
// touches.
//
// Measuring the labels for every candidate is costly (text shaping): a layout
// once measured is kept, by chart and plot extent, until the labels, their
// font or the axes change; redraws with new points but the same labels and
// size measure nothing.

#include "widgets/ChartRules.h"
#include "widgets/ChartSpec.h"

#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPolygonF>
#include <QStringList>

#include <optional>

class ChartAxisLayer : public QGraphicsItem
{
public:
    struct CategoryLabel
    {
        int index = 0;
        QString text;

        bool operator==(const CategoryLabel &) const = default;
    };

    // How the category labels are drawn under a plot of a given width.
    struct CategoryLayout
    {
        int pixelSize = 0;   // the type size used
        int angle = 0;       // 0 (level), 45 or 90 degrees (turned counter-clockwise)
        qreal height = 0;    // room the labels take below the label gap
        qreal leftmost = 0;  // the smallest x any label reaches
        bool touching = false; // even the last resort leaves labels touching
    };

    // Between the plot and the category labels.
    static constexpr qreal labelGap = 4;
    // Distance kept between two neighbouring category labels.
    static constexpr qreal minLabelSpacing = 4;
    // How much smaller than the spec's size the level labels may get.
    static constexpr int maxShrink = 2;
    static constexpr int minPixelSize = 8;

    explicit ChartAxisLayer(QGraphicsItem *parent = nullptr);

    void setAxes(const ChartCategoryAxisSpec &categoryAxis, const ChartValueAxisSpec &valueAxis);
    void setStyle(const QFont &font, const QColor &color);
    void setCategoryLabels(const QList<CategoryLabel> &labels, std::pair<double, double> categoryRange);
    void setValueLabels(const QList<ChartValueLabel> &labels, const ChartRange &range);
    // The chart's rectangle and its plot area, in the parent's coordinates.
    void setGeometry(const QRectF &bounds, const QRectF &plotArea);

    // The layout the category labels would get under a plot from `plotLeft`
    // to `plotRight` in a chart of the given bounds (the chart asks before it
    // places its plot).
    CategoryLayout categoryLayout(const QRectF &bounds, qreal plotLeft, qreal plotRight) const;
    // The layout used now.
    CategoryLayout currentCategoryLayout() const { return categoryLayout(m_bounds, m_plot.left(), m_plot.right()); }

    // The category labels drawn, left to right (all that were asked for,
    // empty texts left out), and the outline each takes.
    QStringList shownCategoryLabels() const;
    QList<QPolygonF> categoryLabelOutlines() const;

    // How many category layouts have been measured so far (a kept one is not
    // measured again).
    int categoryLayoutsMeasured() const { return m_layoutsMeasured; }

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // One label as drawn: its text, the anchor under its category, and the
    // rectangle of its text in the label's own (turned) coordinates.
    struct Placed
    {
        QString text;
        QPointF anchor;
        QRectF textRect;
        QPolygonF outline; // in chart coordinates
    };
    // A chart's rectangle and plot extent: what a kept layout is found by.
    struct Extent
    {
        QRectF bounds;
        qreal plotLeft = 0;
        qreal plotRight = 0;

        bool operator==(const Extent &) const = default;
    };
    struct KeptLayout
    {
        Extent extent;
        CategoryLayout layout;
        std::optional<QList<Placed>> placed; // the labels as drawn, once asked for
    };

    KeptLayout &keptLayout(const Extent &extent) const;
    CategoryLayout measureLayout(const Extent &extent) const;
    const QList<Placed> &placedLabels(const Extent &extent) const;
    Extent currentExtent() const { return {m_bounds, m_plot.left(), m_plot.right()}; }
    void forgetLayouts();
    QList<Placed> place(const CategoryLayout &layout, const QRectF &bounds, qreal plotLeft, qreal plotRight) const;
    QList<CategoryLabel> shownLabels() const;
    double xOf(double category, qreal plotLeft, qreal plotRight) const;
    double yOf(double value) const;

    ChartCategoryAxisSpec m_categoryAxis;
    ChartValueAxisSpec m_valueAxis;
    QFont m_font;
    QColor m_color;
    QList<CategoryLabel> m_categoryLabels;
    std::pair<double, double> m_categoryRange {-0.5, 0.5};
    QList<ChartValueLabel> m_valueLabels;
    ChartRange m_range;
    QRectF m_bounds;
    QRectF m_plot;
    // The layouts measured for the labels, font and axes as they stand, the
    // latest last (a chart settles its margins in a few rounds, each its own
    // extent).
    mutable QList<KeptLayout> m_kept;
    mutable int m_layoutsMeasured = 0;
};
