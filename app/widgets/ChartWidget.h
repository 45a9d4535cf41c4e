#pragma once

// A chart on Qt Charts drawn from a ChartSpec (see ChartSpec.h).
//
//   auto *chart = new ChartWidget(parent);
//   chart->setFixedHeight(150);
//   chart->setSpec(LiveCharts::heartRate(...));   // on every redraw
//
// setSpec() compares the new spec with the one shown: equal specs change
// nothing; when only the points of a series changed and its segments keep
// their number, each Qt series gets its whole new point list through one
// replace(); otherwise the series are built again. Axis labels are drawn by
// the widget itself (label every Nth category, value labels from a
// callback), so the Qt axes only hold the ranges.
//
// No legend, no zooming, no border around the plot area. A tap on a point of
// a series with tooltips shows a tooltip at the pointer; it hides itself
// after the spec's time.

#include "widgets/ChartRules.h"
#include "widgets/ChartSpec.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <optional>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QAbstractSeries;
class QValueAxis;
QT_END_NAMESPACE

class ChartAxisLayer;
class ChartTooltip;

class ChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChartWidget(QWidget *parent = nullptr);
    explicit ChartWidget(const ChartSpec &spec, QWidget *parent = nullptr);
    ~ChartWidget() override;

    void setSpec(const ChartSpec &spec);
    const ChartSpec &spec() const { return m_spec; }

    // The chart drawn at `size` (logical pixels) into an image with the given
    // pixel density, also while the widget is hidden or was never shown.
    // A shown widget of another size is left as it is (a copy is drawn).
    QImage renderToImage(QSize size, qreal devicePixelRatio = 1.0);
    // The same for a spec without a widget on screen (for instance a report
    // picture).
    static QImage renderSpec(const ChartSpec &spec, QSize size, qreal devicePixelRatio = 1.0);

    // What is drawn, for tests and tools.
    ChartRange valueRange() const { return m_range; }
    QStringList categories() const { return m_categories; }
    // The category labels shown, left to right: every one the spec asks for.
    QStringList categoryLabels() const;
    // How they are drawn: the angle (0 level, 45 or 90 turned) and the type
    // size; and the outline of each, in the chart's coordinates.
    int categoryLabelAngle() const;
    int categoryLabelPixelSize() const;
    QList<QPolygonF> categoryLabelOutlines() const;
    // The value labels shown, bottom to top, with their values (empty texts
    // left out).
    QList<ChartValueLabel> valueLabels() const { return m_valueLabels; }
    // How often the Qt series were built and how often points were handed
    // over to kept series.
    int seriesBuilds() const { return m_seriesBuilds; }
    int pointUpdates() const { return m_pointUpdates; }
    // The tooltip shown now, if any.
    std::optional<ChartTooltipText> visibleTooltip() const;
    // Shows the tooltip of a point as a tap on it would (no effect for a
    // series without tooltips or an empty point). Returns whether it shows.
    bool showTooltip(int seriesIndex, int pointIndex);
    void hideTooltip();

    // Room beside the plot (left, right), in logical pixels: what the labels
    // need (natural), and at least what setMinimumMargins() asks for.
    // Charts drawn one above the other line their plots up by giving each
    // the largest natural margins of them all (ChartAlignment).
    std::pair<qreal, qreal> naturalMargins() const;
    void setMinimumMargins(qreal left, qreal right);
    std::pair<qreal, qreal> minimumMargins() const { return m_minimumMargins; }

    QChart *chart() const { return m_chart; }
    QChartView *chartView() const { return m_view; }
    QRectF plotArea() const;

    QSize sizeHint() const override { return {600, 150}; }
    QSize minimumSizeHint() const override { return {120, 60}; }

signals:
    void tooltipShown(const ChartTooltipText &text);
    // The room that the labels need beside the plot changed.
    void naturalMarginsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct BuiltSeries;

    void applySpec(const ChartSpec &spec, bool force);
    bool sameStructure(const ChartSpec &spec) const;
    ChartRules::Segments drawnSegments(const ChartSeriesSpec &series) const;
    QList<qreal> columnValues(const ChartRules::Segments &segments) const;
    void buildSeries();
    void updatePoints();
    void applyAxes();
    void layoutChart();
    void followHiddenSize() const;
    void updateGradients();
    void handleTap(QPointF scenePos);
    bool showTooltipAt(int seriesIndex, int pointIndex, QPointF scenePos);

    ChartSpec m_spec;
    bool m_hasSpec = false;
    QStringList m_categories;
    ChartRange m_range;
    QList<ChartValueLabel> m_valueLabels;
    QList<ChartRules::Segments> m_segments; // per series, the runs of points drawn
    QList<std::shared_ptr<BuiltSeries>> m_built;

    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    ChartAxisLayer *m_axisLayer = nullptr;
    ChartTooltip *m_tooltip = nullptr;
    std::pair<qreal, qreal> m_naturalMargins {0, 0};
    std::pair<qreal, qreal> m_minimumMargins {0, 0};
    int m_seriesBuilds = 0;
    int m_pointUpdates = 0;
    QPointF m_pressPos;
    bool m_pressed = false;
};
