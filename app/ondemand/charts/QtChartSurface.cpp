/*
 * Draws a chart spec with Qt Charts: a QChart whose two hidden value axes only hold the ranges, Qt
 * series for each spec series, a ChartAxisLayer for labels and axis lines, and a ChartTooltip, all
 * shown in a QChartView on the host. applySpec() compares the new spec with the stored one and
 * does the least work needed: nothing, new ranges and labels, new points into the existing series,
 * or a full rebuild. layoutChart() then works out the margins in rounds with the axis layer, sets
 * the plot area, and tells the listener when its own margins change. An event filter turns short
 * clicks on the viewport into taps that show the nearest point's tooltip.
 */
#include "ondemand/charts/QtChartSurface.h"

#include "ondemand/charts/ChartAxisLayer.h"
#include "ondemand/charts/ChartTooltip.h"
#include "widgets/WidgetStyle.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QHash>
#include <QLegend>
#include <QLineF>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

namespace {

constexpr qreal kEdge = 4;            // free space at the chart's edges
constexpr qreal kValueLabelGap = 8;   // plot to value labels (as ChartAxisLayer)
constexpr qreal kTapSlop = 6;         // a press and release this close is a tap
constexpr qreal kHitRadius = 12;      // how far from a point a tap may land

// Renders the marker, square or round, as an image whose fill and border fall back to the series
// colour. The side is four times the marker size, at least 4: size 5 gives 20 pixels, and a border
// 1 wide is drawn 4 wide to match. Called only from applyMarker, which skips a size of zero or
// less.
QImage markerImage(const ChartMarker &marker, const QColor &seriesColor)
{
    // Drawn at 4x so that the marker stays crisp at high pixel densities.
    const int side = std::max(4, int(std::ceil(marker.size * 4)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = marker.fill.isValid() ? marker.fill : seriesColor;
    const QColor border = marker.borderColor.isValid() ? marker.borderColor : fill;
    const qreal pen = marker.borderWidth * side / marker.size;
    painter.setBrush(fill);
    if (pen > 0)
        painter.setPen(QPen(border, pen));
    else
        painter.setPen(Qt::NoPen);
    // Inset by half the pen so that the stroke stays inside the image.
    const QRectF rect = QRectF(0, 0, side, side).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    if (marker.shape == ChartMarkerShape::Square)
        painter.drawRect(rect);
    else
        painter.drawEllipse(rect);
    return image;
}

void applyMarker(QXYSeries *series, const ChartMarker &marker, const QColor &seriesColor)
{
    // A hidden or sizeless marker leaves the series' marker settings untouched.
    if (!marker.visible || marker.size <= 0)
        return;
    series->setMarkerSize(marker.size);
    series->setLightMarker(markerImage(marker, seriesColor));
}

// The pen of a series' line. Qt Charts strokes a line segment by segment,
// and a day of minute readings makes segments shorter than a pixel: round
// caps would cost several times the stroking of square ones (the default)
// and look the same at this size.
QPen linePen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Style of two series specs without their points.
bool sameStyle(const ChartSeriesSpec &a, const ChartSeriesSpec &b)
{
    // Points and the tooltipText callback are left out, so specs that differ only there keep their
    // Qt series.
    return a.kind == b.kind && a.name == b.name && a.emptyPointMode == b.emptyPointMode && a.color == b.color
        && a.width == b.width && a.borderColor == b.borderColor && a.gradient == b.gradient
        && a.columnWidth == b.columnWidth && a.marker == b.marker && a.tooltip == b.tooltip;
}

bool hasBorder(const ChartSeriesSpec &series)
{
    // A border needs both a valid colour and a positive width.
    return series.borderColor.isValid() && series.width > 0;
}

} // namespace

// The Qt series made for one series of the spec.
struct QtChartSurface::BuiltSeries
{
    QList<QXYSeries *> lines;     // Line: the segments; Area: the upper edges
    QList<QXYSeries *> borders;   // Area: the top-edge borders (with markers)
    QList<QAreaSeries *> areas;
    QBarSeries *bars = nullptr;
    QBarSet *barSet = nullptr;
};

QtChartSurface::QtChartSurface(QWidget *host, Listener *listener)
    : m_host(host)
    , m_listener(listener)
{
    // The chart gets no legend, margins, frame, plot background, animation or shadow;
    // layoutChart() places the plot area itself.
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins());
    m_chart->setContentsMargins(0, 0, 0, 0);
    if (m_chart->layout())
        m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setBackgroundRoundness(0);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setDropShadowEnabled(false);

    // The Qt axes stay hidden and only map values onto the plot; ChartAxisLayer draws the labels
    // and lines.
    m_axisX = new QValueAxis;
    m_axisY = new QValueAxis;
    for (QValueAxis *axis : {m_axisX, m_axisY}) {
        axis->setVisible(false);
        axis->setGridLineVisible(false);
        axis->setMinorGridLineVisible(false);
        axis->setLabelsVisible(false);
        axis->setLineVisible(false);
    }
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignRight);

    // Both are children of the chart, and both exist before applySpec() below, which updates them.
    m_axisLayer = new ChartAxisLayer(m_chart);
    m_tooltip = new ChartTooltip(m_chart);

    m_view = new QChartView(m_chart, host);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setRubberBand(QChartView::NoRubberBand);
    // Nothing in a chart answers keys: it is no stop of Tab.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->setFocusPolicy(Qt::NoFocus);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Presses and releases on the viewport pass through eventFilter(), which turns short clicks
    // into taps.
    m_view->viewport()->installEventFilter(this);

    // Any change of the chart's geometry lays out the plot and labels again.
    connect(m_chart, &QGraphicsWidget::geometryChanged, this, &QtChartSurface::layoutChart);
    // Forced, so the empty spec is applied in full although it equals the default m_spec.
    applySpec(ChartSpec {}, true);
}

QtChartSurface::~QtChartSurface()
{
    // The view goes first (with the chart it owns), and without passing
    // through the filter on its way.
    m_chart->disconnect(this);
    // m_view is guarded: when the host has already deleted it, nothing is left to delete.
    if (m_view) {
        m_view->viewport()->removeEventFilter(this);
        delete m_view.data();
    }
}

QWidget *QtChartSurface::view() const
{
    return m_view;
}

QChartView *QtChartSurface::chartView() const
{
    return m_view;
}

void QtChartSurface::resized()
{
    layoutChart();
}

void QtChartSurface::setSpec(const ChartSpec &spec)
{
    applySpec(spec, false);
}

// Same number of series and each pair alike by sameStyle(), so the Qt series already built can
// take new points.
bool QtChartSurface::sameStructure(const ChartSpec &spec) const
{
    if (spec.series.size() != m_spec.series.size())
        return false;
    for (qsizetype i = 0; i < spec.series.size(); ++i) {
        if (!sameStyle(spec.series.at(i), m_spec.series.at(i)))
            return false;
    }
    return true;
}

void QtChartSurface::applySpec(const ChartSpec &spec, bool force)
{
    if (!force && spec == m_spec) {
        // Nothing to draw anew; keep the latest callbacks.
        for (qsizetype i = 0; i < spec.series.size(); ++i)
            m_spec.series[i].tooltipText = spec.series.at(i).tooltipText;
        m_spec.valueAxis.labelText = spec.valueAxis.labelText;
        return;
    }
    // structureKept allows updating points in place; axesChanged forces new value labels even when
    // the range stays the same.
    const bool structureKept = !force && sameStructure(spec);
    const bool axesChanged = force || !(spec.valueAxis == m_spec.valueAxis)
        || !(spec.categoryAxis == m_spec.categoryAxis) || spec.labelColor != m_spec.labelColor
        || spec.labelPixelSize != m_spec.labelPixelSize;
    // A changed structure counts as changed points, which leads to a rebuild below.
    bool pointsChanged = !structureKept;
    for (qsizetype i = 0; !pointsChanged && i < spec.series.size(); ++i)
        pointsChanged = spec.series.at(i).points != m_spec.series.at(i).points;

    m_spec = spec;
    m_hasSpec = true;
    // A shown tooltip refers to the old spec's points, so it is hidden.
    hideTooltip();
    // Categories come from the points alone, so they are recomputed only when the points change.
    if (pointsChanged)
        m_categories = ChartRules::categories(m_spec.series);

    // The ranges first: series that get points below are then laid out once.
    const ChartRange range = ChartRules::valueRange(m_spec);
    // Value labels are recomputed only when the axes or the range changed.
    if (axesChanged || !(range == m_range)) {
        m_range = range;
        m_valueLabels = m_spec.valueAxis.labelsVisible ? ChartRules::valueLabels(m_range, m_spec.valueAxis.labelText)
                                                       : QList<ChartValueLabel> {};
    }
    applyAxes();

    if (pointsChanged) {
        QList<ChartRules::Segments> segments;
        bool rebuild = !structureKept;
        for (qsizetype i = 0; i < m_spec.series.size(); ++i) {
            // Each segment has its own Qt series, so a non-column series whose segment count
            // changed forces a rebuild; columns keep one bar set.
            segments.append(drawnSegments(m_spec.series.at(i)));
            if (!rebuild && m_spec.series.at(i).kind != ChartSeriesKind::Column
                && segments.last().size() != m_built.at(i)->lines.size())
                rebuild = true;
        }
        m_segments = segments;
        if (rebuild)
            buildSeries();
        else
            updatePoints();
    }
    m_chart->setBackgroundBrush(m_spec.background);
    m_view->setBackgroundBrush(m_spec.background);
    layoutChart();
}

ChartRules::Segments QtChartSurface::drawnSegments(const ChartSeriesSpec &series) const
{
    // The points become segments over the current categories, split as the series' empty-point
    // mode asks.
    ChartRules::Segments segments = ChartRules::segments(series.points, m_categories, series.emptyPointMode);
    // Flat runs need only their ends, unless every point shows a marker.
    if (series.kind != ChartSeriesKind::Column && !series.marker.visible) {
        for (ChartRules::Segment &segment : segments)
            segment = ChartRules::withoutFlatInterior(segment);
    }
    return segments;
}

// Removes every Qt series and creates new ones from m_spec and m_segments, both of which
// applySpec() has set first.
void QtChartSurface::buildSeries()
{
    // Counts rebuilds; updatePoints() keeps its own count.
    ++m_seriesBuilds;
    m_chart->removeAllSeries();
    m_built.clear();
    // Each Qt series is added and attached while empty and then gets its
    // whole point list at once.
    const auto add = [this](QAbstractSeries *series) {
        m_chart->addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    };
    for (qsizetype i = 0; i < m_spec.series.size(); ++i) {
        const ChartSeriesSpec &spec = m_spec.series.at(i);
        const ChartRules::Segments &segments = m_segments.at(i);
        auto built = std::make_shared<BuiltSeries>();
        switch (spec.kind) {
        case ChartSeriesKind::Line:
            // One line series per segment, so the gap between two segments stays undrawn.
            for (const ChartRules::Segment &segment : segments) {
                auto *line = new QLineSeries;
                line->setPen(linePen(spec.color, spec.width));
                applyMarker(line, spec.marker, spec.color);
                add(line);
                line->replace(segment);
                built->lines.append(line);
            }
            break;
        case ChartSeriesKind::Area:
            for (const ChartRules::Segment &segment : segments) {
                // An area series does not own its edge series: the area does
                // here, so that the edge goes with it at the next rebuild.
                auto *upper = new QLineSeries;
                auto *area = new QAreaSeries(upper);
                upper->setParent(area);
                area->setPen(Qt::NoPen);
                area->setBrush(spec.color);
                add(area);
                upper->replace(segment);
                built->lines.append(upper);
                built->areas.append(area);
            }
            // The areas have no pen, so an outline or markers need their own line series over the
            // same segments, one per segment.
            if (hasBorder(spec) || spec.marker.visible) {
                for (const ChartRules::Segment &segment : segments) {
                    auto *border = new QLineSeries;
                    if (hasBorder(spec))
                        border->setPen(linePen(spec.borderColor, spec.width));
                    else
                        border->setPen(Qt::NoPen);
                    // Markers take the border's colour when there is a border, and the fill colour
                    // otherwise.
                    applyMarker(border, spec.marker, hasBorder(spec) ? spec.borderColor : spec.color);
                    add(border);
                    border->replace(segment);
                    built->borders.append(border);
                }
            }
            break;
        case ChartSeriesKind::Column: {
            built->bars = new QBarSeries;
            built->barSet = new QBarSet(spec.name);
            built->barSet->setBrush(spec.color);
            built->barSet->setPen(Qt::NoPen);
            built->bars->setBarWidth(spec.columnWidth);
            built->bars->append(built->barSet);
            add(built->bars);
            // Columns take one value per category, built from the segments' points.
            built->barSet->append(columnValues(segments));
            break;
        }
        }
        m_built.append(built);
    }
}

// One value per category, zero where no point falls, with each point's x as its category index:
// for categories A, B, C and points at x 0 and 2, the values are y0, 0, y2.
QList<qreal> QtChartSurface::columnValues(const ChartRules::Segments &segments) const
{
    QList<qreal> values(m_categories.size(), 0.0);
    for (const ChartRules::Segment &segment : segments) {
        for (const QPointF &point : segment)
            values[qsizetype(point.x())] = point.y();
    }
    return values;
}

// Writes new points into the series that buildSeries() made. applySpec() calls it only when the
// series count, style and every non-column segment count are unchanged, so the indices line up.
void QtChartSurface::updatePoints()
{
    ++m_pointUpdates;
    for (qsizetype i = 0; i < m_spec.series.size(); ++i) {
        const ChartSeriesSpec &spec = m_spec.series.at(i);
        const ChartRules::Segments &segments = m_segments.at(i);
        BuiltSeries &built = *m_built.at(i);
        if (spec.kind == ChartSeriesKind::Column) {
            // A bar set is emptied and refilled, while a line series is replaced only where its
            // points differ.
            built.barSet->remove(0, built.barSet->count());
            built.barSet->append(columnValues(segments));
            continue;
        }
        for (qsizetype s = 0; s < segments.size(); ++s) {
            if (built.lines.at(s)->points() != segments.at(s))
                built.lines.at(s)->replace(segments.at(s));
            if (s < built.borders.size() && built.borders.at(s)->points() != segments.at(s))
                built.borders.at(s)->replace(segments.at(s));
        }
    }
}

void QtChartSurface::applyAxes()
{
    // The x range depends on the category count and the label placement; the same range goes to
    // the axis layer so that labels line up with the series.
    const auto [xMin, xMax] = ChartRules::categoryRange(m_categories.size(), m_spec.categoryAxis.labelPlacement);
    m_axisX->setRange(xMin, xMax);
    m_axisY->setRange(m_range.minimum, m_range.maximum);

    QList<ChartAxisLayer::CategoryLabel> labels;
    if (m_spec.categoryAxis.labelsVisible) {
        // labelledCategories() gives the indices that get a label at the spec's interval.
        for (int index : ChartRules::labelledCategories(m_categories.size(), m_spec.categoryAxis.labelInterval))
            labels.append({index, m_categories.at(index)});
    }
    // The font is built anew each time; setStyle() drops kept layouts only when it differs.
    QFont font = WidgetStyle::inter(m_spec.labelPixelSize);
    m_axisLayer->setStyle(font, m_spec.labelColor);
    m_axisLayer->setAxes(m_spec.categoryAxis, m_spec.valueAxis);
    m_axisLayer->setCategoryLabels(labels, {xMin, xMax});
    m_axisLayer->setValueLabels(m_valueLabels, m_range);

    // The view paints its labels itself: screen readers read them as its name.
    QStringList texts;
    for (const ChartValueLabel &label : std::as_const(m_valueLabels)) {
        if (!label.text.isEmpty())
            texts << label.text;
    }
    for (const ChartAxisLayer::CategoryLabel &label : std::as_const(labels))
        texts << label.text;
    // Value labels 0, 50 and 100 with categories Mon and Tue give the name "0, 50, 100, Mon, Tue".
    const QString name = texts.join(QStringLiteral(", "));
    if (m_view && m_view->accessibleName() != name)
        m_view->setAccessibleName(name);
}

// Works out the plot area from the room the labels need: the value label column on one side, half
// a value label above, the category label row below, and a left margin wide enough for the first
// category label.
void QtChartSurface::layoutChart()
{
    const QSize size = m_host->size();
    if (!m_host->isVisible() && !size.isEmpty() && m_chart->size() != QSizeF(size)) {
        // A hidden widget gets no resize events: follow its size here, so
        // that what it reports and renders matches it.
        m_view->resize(size);
        m_chart->resize(size);
    }
    const QRectF bounds(QPointF(0, 0), m_chart->size());
    if (bounds.isEmpty())
        return;
    const QFontMetricsF metrics(WidgetStyle::inter(m_spec.labelPixelSize));
    qreal valueWidth = 0;
    for (const ChartValueLabel &label : m_valueLabels)
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(label.text));
    // Value label room needs both the axis flag and at least one label.
    const bool valueLabels = m_spec.valueAxis.labelsVisible && !m_valueLabels.isEmpty();
    // Value labels at most 30.2 wide take 31 + 8 + 4 = 43 pixels on their side; without them only
    // the edge of 4 remains.
    const qreal valueColumn = valueLabels ? std::ceil(valueWidth) + kValueLabelGap + kEdge : kEdge;
    // The row of category labels is kept while there are none yet, so that
    // the plot does not jump when the first points arrive.
    const bool categoryLabels = m_spec.categoryAxis.labelsVisible;
    // Room for half a value label above the top value and below the bottom.
    const qreal halfLabel = valueLabels ? std::ceil(metrics.height() / 2) : 0;
    // The top keeps at least kEdge, or half a label height plus one so that the top value label is
    // not cut off.
    const qreal top = std::max(kEdge, halfLabel + 1);
    qreal left = kEdge;
    qreal right = kEdge;
    if (m_spec.valueAxis.opposite)
        right = valueColumn;
    else
        left = valueColumn;

    // Room for the category labels: left of the plot for the first one
    // (centred under its category, or turned down to the left), below the
    // plot for all of them. A wider left margin narrows the plot, which may
    // turn the labels: a few rounds settle it.
    ChartAxisLayer::CategoryLayout layout;
    // Without categories there are no labels to settle, so the left margin stays as computed.
    const bool hasCategoryLabels = categoryLabels && !m_categories.isEmpty();
    // Widens the left margin until the leftmost category label fits with 2 pixels to spare, at
    // most three times, because each wider margin narrows the plot and may change the layout.
    // Leftmost at -6 with a margin of 4 asks for 4 + 2 + 6 = 12, and the layout is then measured
    // again for a plot starting at 12.
    const auto settleLeft = [&](qreal leftMargin, qreal rightMargin) {
        for (int round = 0; hasCategoryLabels; ++round) {
            layout = m_axisLayer->categoryLayout(bounds, bounds.left() + leftMargin, bounds.right() - rightMargin);
            const qreal needed = std::ceil(leftMargin + bounds.left() + 2 - layout.leftmost);
            if (needed <= leftMargin || round == 3)
                break;
            leftMargin = needed;
        }
        return leftMargin;
    };
    left = settleLeft(left, right);
    // The margins this chart would take on its own; these, not the widened ones, are reported to
    // the listener.
    const std::pair<qreal, qreal> natural {left, right};
    // Minimum margins from aligned charts only widen the margins, and the left one is settled
    // again for the narrower plot.
    if (left < m_minimumMargins.first || right < m_minimumMargins.second) {
        right = std::max(right, m_minimumMargins.second);
        left = settleLeft(std::max(left, m_minimumMargins.first), right);
    }
    // Without categories no layout was measured, so one line's height is reserved.
    if (!hasCategoryLabels)
        layout.height = metrics.height();
    // Labels 14.3 high take 15 + 4 + 2 = 21 pixels under the plot.
    const qreal bottom = categoryLabels ? std::ceil(layout.height) + ChartAxisLayer::labelGap + 2
                                        : std::max(kEdge, halfLabel + 1);
    QRectF plot = bounds.adjusted(left, top, -right, -bottom);
    // A chart too small for its margins uses its whole rectangle as the plot.
    if (plot.width() < 1 || plot.height() < 1)
        plot = bounds.adjusted(0, 0, 0, 0);
    if (m_chart->plotArea() != plot)
        m_chart->setPlotArea(plot);
    m_axisLayer->setGeometry(bounds, plot);
    // Gradients depend on the plot height, so they are redone after every layout.
    updateGradients();
    // Last: the charts aligned with this one may set its minimum margins.
    if (natural != m_naturalMargins) {
        m_naturalMargins = natural;
        if (m_listener)
            m_listener->surfaceMarginsChanged();
    }
}

void QtChartSurface::updateGradients()
{
    const QRectF plot = plotArea();
    const double span = m_range.maximum - m_range.minimum;
    for (qsizetype i = 0; i < m_spec.series.size() && i < m_built.size(); ++i) {
        const ChartSeriesSpec &spec = m_spec.series.at(i);
        if (spec.kind != ChartSeriesKind::Area || !spec.gradient || m_built.at(i)->areas.isEmpty())
            continue;
        // One gradient over the bounding rectangle of the whole series, in the
        // coordinates of the series' items (the plot area's top left is 0, 0).
        double high = m_range.minimum;
        for (const ChartRules::Segment &segment : m_segments.at(i)) {
            for (const QPointF &point : segment)
                high = std::max(high, point.y());
        }
        // Clamped so that points above the range cannot lift the gradient's top above the plot.
        high = std::min(high, m_range.maximum);
        // Range 0..100, highest point 50 and a plot 200 high give top 100 and bottom 200, so from
        // 0 and to 1 span y 100 to 200.
        const qreal top = span > 0 ? (m_range.maximum - high) / span * plot.height() : 0;
        const qreal bottom = plot.height();
        const ChartGradient &gradient = *spec.gradient;
        QLinearGradient fill(QPointF(0, top + (bottom - top) * gradient.from),
                             QPointF(0, top + (bottom - top) * gradient.to));
        fill.setColorAt(0, gradient.top);
        fill.setColorAt(1, gradient.bottom);
        fill.setSpread(QGradient::PadSpread);
        for (QAreaSeries *area : m_built.at(i)->areas)
            area->setBrush(fill);
    }
}

// Lays the chart out again when a hidden host has a size the chart lacks; each getter below calls
// it first so that its answer matches the host.
void QtChartSurface::followHiddenSize() const
{
    // A hidden widget gets no resize events; what it reports follows its size.
    const QSize size = m_host->size();
    if (!m_host->isVisible() && !size.isEmpty() && m_chart->size() != QSizeF(size))
        const_cast<QtChartSurface *>(this)->layoutChart();
}

void QtChartSurface::setMinimumMargins(qreal left, qreal right)
{
    const std::pair<qreal, qreal> margins {left, right};
    // Equal margins change nothing, so repeated equal calls cause no new layout.
    if (margins == m_minimumMargins)
        return;
    m_minimumMargins = margins;
    layoutChart();
}

std::pair<qreal, qreal> QtChartSurface::naturalMargins() const
{
    followHiddenSize();
    return m_naturalMargins;
}

int QtChartSurface::categoryLabelAngle() const
{
    followHiddenSize();
    return m_axisLayer->currentCategoryLayout().angle;
}

int QtChartSurface::categoryLabelPixelSize() const
{
    followHiddenSize();
    return m_axisLayer->currentCategoryLayout().pixelSize;
}

int QtChartSurface::categoryLayoutsMeasured() const
{
    return m_axisLayer->categoryLayoutsMeasured();
}

QList<QPolygonF> QtChartSurface::categoryLabelOutlines() const
{
    followHiddenSize();
    return m_axisLayer->categoryLabelOutlines();
}

QRectF QtChartSurface::plotArea() const
{
    followHiddenSize();
    return m_chart->plotArea();
}

QStringList QtChartSurface::categoryLabels() const
{
    followHiddenSize();
    return m_axisLayer->shownCategoryLabels();
}

std::optional<ChartTooltipText> QtChartSurface::visibleTooltip() const
{
    if (!m_tooltip->isShown())
        return std::nullopt;
    return m_tooltip->text();
}

void QtChartSurface::hideTooltip()
{
    m_tooltip->dismiss();
}

bool QtChartSurface::showTooltip(int seriesIndex, int pointIndex)
{
    // A NaN anchor makes showTooltipAt() place the tooltip at the point itself.
    return showTooltipAt(seriesIndex, pointIndex, QPointF(qQNaN(), qQNaN()));
}

bool QtChartSurface::showTooltipAt(int seriesIndex, int pointIndex, QPointF anchor)
{
    if (seriesIndex < 0 || seriesIndex >= m_spec.series.size())
        return false;
    const ChartSeriesSpec &series = m_spec.series.at(seriesIndex);
    // Only a series with tooltips on, a point index in range and a point with a value show a
    // tooltip; otherwise false is returned.
    if (!series.tooltip || pointIndex < 0 || pointIndex >= series.points.size())
        return false;
    const ChartPoint &point = series.points.at(pointIndex);
    if (!point.value)
        return false;
    if (std::isnan(anchor.x())) {
        // Places the point the way the axes map it: 3 categories with range (-0.5, 2.5) on a plot
        // 300 wide put category 1 at 150.
        const qsizetype category = m_categories.indexOf(point.category);
        const QRectF plot = plotArea();
        const auto [xMin, xMax] = ChartRules::categoryRange(m_categories.size(), m_spec.categoryAxis.labelPlacement);
        const double span = m_range.maximum - m_range.minimum;
        anchor = QPointF(plot.left() + (double(category) - xMin) / (xMax - xMin) * plot.width(),
                         span > 0 ? plot.bottom() - (*point.value - m_range.minimum) / span * plot.height()
                                  : plot.center().y());
    }
    ChartTooltipText text;
    // A callback in the spec supplies the texts; otherwise the series name heads "category :
    // value".
    if (series.tooltipText) {
        text = series.tooltipText(point, pointIndex);
    } else {
        text.header = series.name;
        text.text = point.category + QStringLiteral(" : ") + ChartRules::formatNumber(*point.value);
    }
    // Kept inside the chart's whole rectangle.
    m_tooltip->showAt(text, m_spec.tooltipStyle, anchor, QRectF(QPointF(0, 0), m_chart->size()));
    if (m_listener)
        m_listener->surfaceShowedTooltip(text);
    return true;
}

// Shows the tooltip of the point nearest a tap, or hides the tooltip when no point is close.
void QtChartSurface::handleTap(QPointF scenePos)
{
    const QPointF pos = m_chart->mapFromScene(scenePos);
    const QRectF plot = plotArea();
    // A tap more than kHitRadius outside the plot hides the tooltip.
    if (!plot.adjusted(-kHitRadius, -kHitRadius, kHitRadius, kHitRadius).contains(pos)) {
        hideTooltip();
        return;
    }
    const auto [xMin, xMax] = ChartRules::categoryRange(m_categories.size(), m_spec.categoryAxis.labelPlacement);
    const double span = m_range.maximum - m_range.minimum;
    // With an empty category or value span nothing can be hit, and any shown tooltip stays.
    if (!(xMax > xMin) || !(span > 0))
        return;
    // band is the width of one category: a 300 pixel plot over a range of 3 gives 100.
    const qreal band = plot.width() / (xMax - xMin);
    QHash<QString, int> categoryIndex;
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        categoryIndex.insert(m_categories.at(i), int(i));
    // The topmost series first; the closest point of it wins.
    for (qsizetype s = m_spec.series.size() - 1; s >= 0; --s) {
        const ChartSeriesSpec &series = m_spec.series.at(s);
        if (!series.tooltip)
            continue;
        int best = -1;
        qreal bestDistance = 1e9;
        for (qsizetype i = 0; i < series.points.size(); ++i) {
            const ChartPoint &point = series.points.at(i);
            if (!point.value)
                continue;
            const double category = categoryIndex.value(point.category);
            const qreal x = plot.left() + (category - xMin) * band;
            const qreal y = plot.bottom() - (*point.value - m_range.minimum) / span * plot.height();
            const qreal dx = std::abs(x - pos.x());
            // A point counts when the tap lies within half a band across, or within kHitRadius for
            // narrow bands; a band of 100 allows 50 pixels.
            if (dx > std::max(kHitRadius, band / 2))
                continue;
            qreal distance = dx;
            // Lines also need the tap near the point vertically; areas and columns take any tap
            // below their top plus kHitRadius and rank by horizontal distance alone.
            if (series.kind == ChartSeriesKind::Line) {
                const qreal dy = std::abs(y - pos.y());
                if (dy > kHitRadius)
                    continue;
                distance = std::hypot(dx, dy);
            } else if (pos.y() < y - kHitRadius) {
                continue; // above the area or the column
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        // A series without a hit hands the tap to the series below it.
        if (best >= 0 && showTooltipAt(int(s), best, pos))
            return;
    }
    hideTooltip();
}

bool QtChartSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Only a left press starts a tap, and the release must land within kTapSlop (6
                // pixels) of it.
                m_pressed = true;
                m_pressPos = mouse->position();
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_pressed && mouse->button() == Qt::LeftButton) {
                m_pressed = false;
                if (QLineF(m_pressPos, mouse->position()).length() <= kTapSlop)
                    handleTap(m_view->mapToScene(mouse->position().toPoint()));
            }
        } else if (event->type() == QEvent::Wheel) {
            // No zooming and no scrolling of its own: the wheel goes on to
            // the page around the chart.
            event->ignore();
            return true;
        }
    }
    // Other events and other objects go on as usual.
    return QObject::eventFilter(watched, event);
}

// A visible host drawn at another size would have to change its own layout, so a separate surface
// renders the spec; a hidden host, its view and its chart are resized first instead.
QImage QtChartSurface::renderToImage(QSize size, qreal devicePixelRatio)
{
    if (m_host->isVisible() && size != m_host->size())
        return renderSpec(m_spec, size, devicePixelRatio);
    if (!m_host->isVisible()) {
        m_host->resize(size);
        m_view->resize(size);
        m_chart->resize(size);
    }
    // The layout is made current and pending layout requests are delivered before layoutChart(),
    // so the plot area matches the new size before rendering.
    if (m_chart->layout())
        m_chart->layout()->activate();
    QCoreApplication::sendPostedEvents(m_chart, QEvent::LayoutRequest);
    layoutChart();
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // An invalid background gives a white image.
    image.fill(m_spec.background.isValid() ? m_spec.background : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Renders the chart's scene rectangle into the image's logical size, which the device pixel
    // ratio scales up.
    m_chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                             m_chart->mapRectToScene(QRectF(QPointF(0, 0), m_chart->size())));
    return image;
}

QImage QtChartSurface::renderSpec(const ChartSpec &spec, QSize size, qreal devicePixelRatio)
{
    // A temporary hidden host and a surface without a listener, both destroyed on return.
    QWidget host;
    QtChartSurface surface(&host, nullptr);
    surface.setSpec(spec);
    return surface.renderToImage(size, devicePixelRatio);
}

ChartSurface *ulvo_chart_surface(QWidget *host, ChartSurface::Listener *listener)
{
    return new QtChartSurface(host, listener);
}
