/*
 * Paints a chart's category labels, value labels and axis lines as a graphics item laid over the
 * plot. The setters store their part and schedule a repaint; nothing is laid out until paint time.
 * Positions come from mapping the category and value ranges onto the plot rectangle given by
 * setGeometry. Category label placement lives in placeCategoryLabels, which both paint and
 * shownCategoryLabels call, so the reported labels match the drawn ones.
 */
#include "widgets/ChartAxisLayer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal kValueLabelGap = 8;    // between the plot and the value labels
constexpr qreal kCategoryLabelGap = 4; // between the plot and the category labels
constexpr qreal kMinLabelSpacing = 5;  // between two category labels

} // namespace

ChartAxisLayer::ChartAxisLayer(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Takes no mouse buttons, so clicks reach the items beneath; the z value of 100 keeps the
    // labels above sibling items with a lower z.
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(100);
}

void ChartAxisLayer::setAxes(const ChartCategoryAxisSpec &categoryAxis, const ChartValueAxisSpec &valueAxis)
{
    m_categoryAxis = categoryAxis;
    m_valueAxis = valueAxis;
    update();
}

void ChartAxisLayer::setStyle(const QFont &font, const QColor &color)
{
    m_font = font;
    m_color = color;
    update();
}

void ChartAxisLayer::setCategoryLabels(const QList<CategoryLabel> &labels, std::pair<double, double> categoryRange)
{
    m_categoryLabels = labels;
    m_categoryRange = categoryRange;
    update();
}

void ChartAxisLayer::setValueLabels(const QList<ChartValueLabel> &labels, const ChartRange &range)
{
    m_valueLabels = labels;
    m_range = range;
    update();
}

void ChartAxisLayer::setGeometry(const QRectF &bounds, const QRectF &plotArea)
{
    // Must come before m_bounds changes, because boundingRect() returns it and the scene needs the
    // old extent to repaint it.
    prepareGeometryChange();
    m_bounds = bounds;
    m_plot = plotArea;
    update();
}

double ChartAxisLayer::xOf(double category) const
{
    const double span = m_categoryRange.second - m_categoryRange.first;
    // A zero, negative or NaN span puts every category at the plot's horizontal centre. For
    // example, range (-0.5, 9.5) over a plot from x 40 to 240 puts category 0 at 40 + 0.5 / 10 *
    // 200 = 50.
    if (!(span > 0))
        return m_plot.center().x();
    return m_plot.left() + (category - m_categoryRange.first) / span * m_plot.width();
}

double ChartAxisLayer::yOf(double value) const
{
    const double span = m_range.maximum - m_range.minimum;
    // Screen y grows downwards, so the minimum maps to the plot's bottom and the maximum to its
    // top; a degenerate span uses the vertical centre.
    if (!(span > 0))
        return m_plot.center().y();
    return m_plot.bottom() - (value - m_range.minimum) / span * m_plot.height();
}

QList<ChartAxisLayer::Placed> ChartAxisLayer::placeCategoryLabels() const
{
    QList<Placed> all;
    if (!m_categoryAxis.labelsVisible || m_plot.isEmpty())
        return all;
    const QFontMetricsF metrics(m_font);
    const qreal top = m_plot.bottom() + kCategoryLabelGap;
    // On the value labels' side a label stays under the plot, clear of the
    // lowest value label; elsewhere inside the chart.
    const qreal rightLimit = m_valueAxis.opposite && m_valueAxis.labelsVisible ? m_plot.right() : m_bounds.right();
    for (const CategoryLabel &label : m_categoryLabels) {
        const qreal width = metrics.horizontalAdvance(label.text);
        qreal left = xOf(label.index) - width / 2;
        // The label is centred on its category, then pushed back inside the limits. The inner max
        // keeps the clamp's upper bound at or above its lower one when a label is wider than the
        // room, which pins it to the left edge.
        left = std::clamp(left, m_bounds.left(), std::max(m_bounds.left(), rightLimit - width));
        all.append({QRectF(left, top, width, metrics.height()), label.text});
    }
    // When labels would touch, keep every second (third ...) one, evenly.
    for (qsizetype stride = 1; stride <= std::max<qsizetype>(1, all.size()); ++stride) {
        QList<Placed> placed;
        bool fits = true;
        for (qsizetype i = 0; i < all.size() && fits; i += stride) {
            // Each candidate is checked only against the last label kept, not against every
            // earlier one.
            if (!placed.isEmpty() && all.at(i).rect.left() < placed.last().rect.right() + kMinLabelSpacing)
                fits = false;
            else
                placed.append(all.at(i));
        }
        if (fits) {
            // Empty texts still take part in the spacing, so the kept labels stay evenly spaced,
            // but they are neither drawn nor reported.
            placed.removeIf([](const Placed &label) { return label.text.isEmpty(); });
            return placed;
        }
    }
    return all.mid(0, 1);
}

QStringList ChartAxisLayer::shownCategoryLabels() const
{
    QStringList texts;
    for (const Placed &label : placeCategoryLabels())
        texts.append(label.text);
    return texts;
}

void ChartAxisLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Nothing is drawn until setGeometry has given the item a non-empty plot area.
    if (m_plot.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_font);
    painter->setPen(m_color);
    for (const Placed &label : placeCategoryLabels())
        painter->drawText(label.rect, Qt::AlignCenter, label.text);

    if (m_valueAxis.labelsVisible) {
        const QFontMetricsF metrics(m_font);
        for (const ChartValueLabel &label : m_valueLabels) {
            const qreal y = yOf(label.value);
            const qreal width = metrics.horizontalAdvance(label.text);
            QRectF rect;
            // With opposite set, the labels sit to the right of the plot and are left-aligned;
            // otherwise they sit to its left and are right-aligned against the gap. Each label is
            // vertically centred on its value.
            if (m_valueAxis.opposite)
                rect = QRectF(m_plot.right() + kValueLabelGap, y - metrics.height() / 2, width, metrics.height());
            else
                rect = QRectF(m_plot.left() - kValueLabelGap - width, y - metrics.height() / 2, width, metrics.height());
            painter->drawText(rect, m_valueAxis.opposite ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter,
                              label.text);
        }
    }
    if (m_categoryAxis.lineVisible && m_categoryAxis.lineWidth > 0) {
        painter->setPen(QPen(m_categoryAxis.lineColor, m_categoryAxis.lineWidth, Qt::SolidLine, Qt::FlatCap));
        // Shifted by half the pen width, so the flat-capped line lies just below the plot's bottom
        // edge instead of straddling it.
        const qreal y = m_plot.bottom() + m_categoryAxis.lineWidth / 2;
        painter->drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
    }
    if (m_valueAxis.lineVisible && m_valueAxis.lineWidth > 0) {
        painter->setPen(QPen(m_valueAxis.lineColor, m_valueAxis.lineWidth, Qt::SolidLine, Qt::FlatCap));
        // Likewise shifted by half the width, so the line sits outside the plot's right or left
        // side.
        const qreal x = m_valueAxis.opposite ? m_plot.right() + m_valueAxis.lineWidth / 2
                                             : m_plot.left() - m_valueAxis.lineWidth / 2;
        painter->drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
    }
    // Restores the state saved above, so the pen and font set here do not carry over to later
    // painting.
    painter->restore();
}
