#pragma once

// Draws a chart's axis labels and axis lines around its plot area: the
// category labels under the plot (every Nth category), the value labels
// beside it, and the axis lines when asked for. The Qt axes of the chart
// only hold the ranges.

#include "widgets/ChartRules.h"
#include "widgets/ChartSpec.h"

#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QStringList>

class ChartAxisLayer : public QGraphicsItem
{
public:
    struct CategoryLabel
    {
        int index = 0;
        QString text;
    };

    explicit ChartAxisLayer(QGraphicsItem *parent = nullptr);

    void setAxes(const ChartCategoryAxisSpec &categoryAxis, const ChartValueAxisSpec &valueAxis);
    void setStyle(const QFont &font, const QColor &color);
    void setCategoryLabels(const QList<CategoryLabel> &labels, std::pair<double, double> categoryRange);
    void setValueLabels(const QList<ChartValueLabel> &labels, const ChartRange &range);
    // The chart's rectangle and its plot area, in the parent's coordinates.
    void setGeometry(const QRectF &bounds, const QRectF &plotArea);

    // The category labels drawn after overlapping ones were left out.
    QStringList shownCategoryLabels() const;

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Placed
    {
        QRectF rect;
        QString text;
    };
    QList<Placed> placeCategoryLabels() const;
    double xOf(double category) const;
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
};
