/*
 * Lays out and paints a chart's axis labels and lines over its plot. The setters store axes, font,
 * labels, ranges and geometry and schedule a repaint; the three whose inputs shape the category
 * labels drop the kept layouts when those inputs change. categoryLayout() and placedLabels() go
 * through keptLayout(), which calls measureLayout() only for an extent not kept yet. Placements
 * are computed once per kept layout. paint() and categoryLabelOutlines() both use these kept
 * placements, moved down to labelGap under the plot.
 */
#include "ondemand/charts/ChartAxisLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <QtMath>

#include <algorithm>

namespace {

constexpr qreal kValueLabelGap = 8; // between the plot and the value labels
// At most this many extents keep their measured layout; the oldest is dropped first.
constexpr qsizetype kKeptLayouts = 16;

} // namespace

ChartAxisLayer::ChartAxisLayer(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Takes no mouse buttons, so presses pass on to the items below while the high z-value draws
    // the layer over the series.
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(100);
}

void ChartAxisLayer::setAxes(const ChartCategoryAxisSpec &categoryAxis, const ChartValueAxisSpec &valueAxis)
{
    // What the category labels' layout reads of the axes.
    if (categoryAxis.labelsVisible != m_categoryAxis.labelsVisible || valueAxis.opposite != m_valueAxis.opposite
        || valueAxis.labelsVisible != m_valueAxis.labelsVisible)
        forgetLayouts();
    m_categoryAxis = categoryAxis;
    m_valueAxis = valueAxis;
    update();
}

void ChartAxisLayer::setStyle(const QFont &font, const QColor &color)
{
    if (font != m_font)
        forgetLayouts();
    m_font = font;
    m_color = color;
    update();
}

void ChartAxisLayer::setCategoryLabels(const QList<CategoryLabel> &labels, std::pair<double, double> categoryRange)
{
    // Comparing first keeps the measured layouts when the same labels and range are set again on a
    // redraw.
    if (labels != m_categoryLabels || categoryRange != m_categoryRange)
        forgetLayouts();
    m_categoryLabels = labels;
    m_categoryRange = categoryRange;
    update();
}

void ChartAxisLayer::forgetLayouts()
{
    m_kept.clear();
}

// Value labels take no part in the category layout, so nothing kept is dropped here.
void ChartAxisLayer::setValueLabels(const QList<ChartValueLabel> &labels, const ChartRange &range)
{
    m_valueLabels = labels;
    m_range = range;
    update();
}

void ChartAxisLayer::setGeometry(const QRectF &bounds, const QRectF &plotArea)
{
    // Must come before m_bounds changes, because boundingRect() returns it.
    prepareGeometryChange();
    m_bounds = bounds;
    m_plot = plotArea;
    update();
}

// Maps a category position linearly onto the plot's width: with range (-0.5, 2.5) and a plot from
// 0 to 300, category 0 sits at 50 and category 2 at 250. A zero, negative or NaN span puts every
// label at the centre.
double ChartAxisLayer::xOf(double category, qreal plotLeft, qreal plotRight) const
{
    const double span = m_categoryRange.second - m_categoryRange.first;
    if (!(span > 0))
        return (plotLeft + plotRight) / 2;
    return plotLeft + (category - m_categoryRange.first) / span * (plotRight - plotLeft);
}

// Maps values the same way, upwards from the plot's bottom: with range 0..100 and a plot from y 20
// to 220, the value 25 lands at y 170.
double ChartAxisLayer::yOf(double value) const
{
    const double span = m_range.maximum - m_range.minimum;
    if (!(span > 0))
        return m_plot.center().y();
    return m_plot.bottom() - (value - m_range.minimum) / span * m_plot.height();
}

// An axis with hidden labels gives none; empty texts are skipped, so the indices in the result
// need not be consecutive.
QList<ChartAxisLayer::CategoryLabel> ChartAxisLayer::shownLabels() const
{
    QList<CategoryLabel> labels;
    if (!m_categoryAxis.labelsVisible)
        return labels;
    for (const CategoryLabel &label : m_categoryLabels) {
        if (!label.text.isEmpty())
            labels.append(label);
    }
    return labels;
}

// Positions each shown label for one layout, with y counted from the top of the label row (0 lies
// labelGap under the plot); the outline is the rectangle or the turned polygon the label covers.
QList<ChartAxisLayer::Placed> ChartAxisLayer::place(const CategoryLayout &layout, const QRectF &bounds,
                                                     qreal plotLeft, qreal plotRight) const
{
    QList<Placed> placed;
    QFont font = m_font;
    font.setPixelSize(layout.pixelSize);
    const QFontMetricsF metrics(font);
    const qreal height = metrics.height();
    // On the value labels' side a level label stays under the plot, clear of
    // the lowest value label; elsewhere inside the chart.
    const qreal rightLimit = m_valueAxis.opposite && m_valueAxis.labelsVisible ? plotRight : bounds.right();
    for (const CategoryLabel &label : shownLabels()) {
        const qreal width = metrics.horizontalAdvance(label.text);
        const qreal x = xOf(label.index, plotLeft, plotRight);
        Placed item;
        item.text = label.text;
        if (layout.angle == 0) {
            // Centred under its category, kept inside the chart.
            const qreal left = std::clamp(x - width / 2, bounds.left(), std::max(bounds.left(), rightLimit - width));
            item.anchor = QPointF(left, 0);
            item.textRect = QRectF(0, 0, width, height);
            item.outline = QPolygonF(QRectF(item.anchor, item.textRect.size()));
        } else {
            // Turned about its end, which sits under the category; the text
            // runs down to the left from there.
            item.textRect = QRectF(-width, -height / 2, width, height);
            QTransform turn;
            turn.translate(x, 0);
            // A negative angle turns counter-clockwise on screen, where y grows downward.
            turn.rotate(-layout.angle);
            QPolygonF outline = turn.map(QPolygonF(item.textRect));
            // The turned text reaches above y 0; shifting by its top brings the outline's highest
            // point onto the row's top, and the anchor moves down with it.
            const qreal lift = outline.boundingRect().top();
            outline.translate(0, -lift);
            item.anchor = QPointF(x, -lift);
            item.outline = outline;
        }
        placed.append(item);
    }
    return placed;
}

ChartAxisLayer::CategoryLayout ChartAxisLayer::categoryLayout(const QRectF &bounds, qreal plotLeft,
                                                              qreal plotRight) const
{
    return keptLayout({bounds, plotLeft, plotRight}).layout;
}

// Searches the few kept entries linearly; a new extent is measured, appended without placements
// and returned. The reference points into m_kept and holds only until that list changes.
ChartAxisLayer::KeptLayout &ChartAxisLayer::keptLayout(const Extent &extent) const
{
    for (KeptLayout &kept : m_kept) {
        if (kept.extent == extent)
            return kept;
    }
    if (m_kept.size() >= kKeptLayouts)
        m_kept.removeFirst();
    m_kept.append({extent, measureLayout(extent), std::nullopt});
    return m_kept.last();
}

const QList<ChartAxisLayer::Placed> &ChartAxisLayer::placedLabels(const Extent &extent) const
{
    KeptLayout &kept = keptLayout(extent);
    // Placements are computed lazily, once per kept layout.
    if (!kept.placed)
        kept.placed = place(kept.layout, extent.bounds, extent.plotLeft, extent.plotRight);
    return *kept.placed;
}

ChartAxisLayer::CategoryLayout ChartAxisLayer::measureLayout(const Extent &extent) const
{
    // Counts every measurement; categoryLayoutsMeasured() reads it.
    ++m_layoutsMeasured;
    const QRectF &bounds = extent.bounds;
    const qreal plotLeft = extent.plotLeft;
    const qreal plotRight = extent.plotRight;
    // A font given in points reports a pixelSize() of -1, and 11 pixels is used then.
    const int base = m_font.pixelSize() > 0 ? m_font.pixelSize() : 11;
    // With base 11 the sizes 11, 10 and 9 are tried (max(8, 9) = 9); with base 9 only 9 and 8;
    // with base 7 only 7, since smallest never exceeds base.
    const int smallest = std::min(base, std::max(minPixelSize, base - maxShrink));
    const QList<CategoryLabel> labels = shownLabels();

    const auto measured = [&](int angle, int size) {
        CategoryLayout layout;
        layout.pixelSize = size;
        layout.angle = angle;
        QFont font = m_font;
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        const QList<Placed> placed = place(layout, bounds, plotLeft, plotRight);
        // With no labels the row still takes one line's height; otherwise it is the lowest outline
        // bottom found below.
        layout.height = placed.isEmpty() ? metrics.height() : 0;
        // leftmost starts at the plot's left, so it only reports room needed beyond it.
        layout.leftmost = plotLeft;
        for (const Placed &item : placed) {
            const QRectF box = item.outline.boundingRect();
            layout.height = std::max(layout.height, box.bottom());
            if (angle != 0)
                layout.leftmost = std::min(layout.leftmost, box.left());
        }
        // A level label is kept inside the chart; the room it asks for is
        // where the first one would sit centred under its category.
        if (angle == 0 && !labels.isEmpty()) {
            layout.leftmost = std::min(layout.leftmost, xOf(labels.first().index, plotLeft, plotRight)
                                                            - metrics.horizontalAdvance(labels.first().text) / 2);
        }
        // Neighbours apart: level ones side by side, turned ones across their
        // slant (two parallel strips a distance d apart along the axis are
        // d * sin(angle) apart across it).
        for (qsizetype i = 1; i < placed.size() && !layout.touching; ++i) {
            if (angle == 0) {
                layout.touching = placed.at(i).outline.boundingRect().left()
                    < placed.at(i - 1).outline.boundingRect().right() + minLabelSpacing;
            } else {
                // At 45 degrees, anchors 20 apart are 20 * sin 45, about 14.1, apart across the
                // slant; with text 12 high plus the 4 of minLabelSpacing that counts as touching.
                const qreal across = (placed.at(i).anchor.x() - placed.at(i - 1).anchor.x())
                    * std::sin(qDegreesToRadians(qreal(angle)));
                layout.touching = across < placed.at(i).textRect.height() + minLabelSpacing;
            }
        }
        return layout;
    };

    // Tries the angles 0, 45 and 90 in turn, and for each angle the sizes from base down to
    // smallest, returning the first layout whose neighbours keep apart.
    for (int angle : {0, 45, 90}) {
        for (int size = base; size >= smallest; --size) {
            const CategoryLayout layout = measured(angle, size);
            if (!layout.touching)
                return layout;
        }
    }
    return measured(90, smallest); // too dense even upright: drawn all the same
}

QStringList ChartAxisLayer::shownCategoryLabels() const
{
    QStringList texts;
    for (const CategoryLabel &label : shownLabels())
        texts.append(label.text);
    return texts;
}

QList<QPolygonF> ChartAxisLayer::categoryLabelOutlines() const
{
    QList<QPolygonF> outlines;
    // Without a plot area nothing is placed and the list is empty.
    if (m_plot.isEmpty())
        return outlines;
    // Outlines are kept relative to the label row; here they are moved into chart coordinates.
    const qreal top = m_plot.bottom() + labelGap;
    for (const Placed &item : placedLabels(currentExtent()))
        outlines.append(item.outline.translated(0, top));
    return outlines;
}

void ChartAxisLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_plot.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(m_color);
    // The same kept layout that placedLabels() uses below, so the size and angle match the
    // placement.
    const CategoryLayout layout = currentCategoryLayout();
    QFont categoryFont = m_font;
    categoryFont.setPixelSize(layout.pixelSize);
    painter->setFont(categoryFont);
    const qreal top = m_plot.bottom() + labelGap;
    for (const Placed &label : placedLabels(currentExtent())) {
        painter->save();
        painter->translate(label.anchor.x(), label.anchor.y() + top);
        painter->rotate(-layout.angle);
        // Level text is centred in its rectangle; turned text is right-aligned so that its end
        // stays at the anchor under the category.
        painter->drawText(label.textRect, layout.angle == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter,
                          label.text);
        painter->restore();
    }
    painter->setFont(m_font);

    if (m_valueAxis.labelsVisible) {
        const QFontMetricsF metrics(m_font);
        for (const ChartValueLabel &label : m_valueLabels) {
            const qreal y = yOf(label.value);
            const qreal width = metrics.horizontalAdvance(label.text);
            QRectF rect;
            // Value labels sit kValueLabelGap beside the plot, right of it on the opposite side
            // and left of it otherwise, each centred on its value's y.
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
        // Offset by half the line width so that the line lies just under the plot rather than
        // across its bottom edge; the value axis line below is offset outward the same way.
        const qreal y = m_plot.bottom() + m_categoryAxis.lineWidth / 2;
        painter->drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
    }
    if (m_valueAxis.lineVisible && m_valueAxis.lineWidth > 0) {
        painter->setPen(QPen(m_valueAxis.lineColor, m_valueAxis.lineWidth, Qt::SolidLine, Qt::FlatCap));
        const qreal x = m_valueAxis.opposite ? m_plot.right() + m_valueAxis.lineWidth / 2
                                             : m_plot.left() - m_valueAxis.lineWidth / 2;
        painter->drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
    }
    painter->restore();
}
