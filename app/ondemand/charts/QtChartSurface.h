#pragma once

// ChartSurface on Qt Charts: a QChartView in the host widget, whose chart
// holds the Qt series built from the spec, an axis layer for the labels and
// axis lines (ChartAxisLayer) and the tooltip (ChartTooltip).

#include "widgets/ChartSurface.h"

#include <QObject>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QValueAxis;
QT_END_NAMESPACE

class ChartAxisLayer;
class ChartTooltip;

class QtChartSurface final : public QObject, public ChartSurface
{
    Q_OBJECT
public:
    // `listener` may be null (a chart drawn only into an image).
    QtChartSurface(QWidget *host, Listener *listener);
    ~QtChartSurface() override;

    QWidget *view() const override;
    void resized() override;

    void setSpec(const ChartSpec &spec) override;
    const ChartSpec &spec() const override { return m_spec; }
    QImage renderToImage(QSize size, qreal devicePixelRatio) override;
    // A spec drawn by a surface of its own on a hidden host.
    static QImage renderSpec(const ChartSpec &spec, QSize size, qreal devicePixelRatio);

    ChartRange valueRange() const override { return m_range; }
    QStringList categories() const override { return m_categories; }
    QStringList categoryLabels() const override;
    int categoryLabelAngle() const override;
    int categoryLabelPixelSize() const override;
    QList<QPolygonF> categoryLabelOutlines() const override;
    QList<ChartValueLabel> valueLabels() const override { return m_valueLabels; }
    int seriesBuilds() const override { return m_seriesBuilds; }
    int pointUpdates() const override { return m_pointUpdates; }
    int categoryLayoutsMeasured() const override;

    std::optional<ChartTooltipText> visibleTooltip() const override;
    bool showTooltip(int seriesIndex, int pointIndex) override;
    void hideTooltip() override;

    std::pair<qreal, qreal> naturalMargins() const override;
    void setMinimumMargins(qreal left, qreal right) override;
    std::pair<qreal, qreal> minimumMargins() const override { return m_minimumMargins; }

    QChart *chart() const override { return m_chart; }
    QChartView *chartView() const override;
    QRectF plotArea() const override;

protected:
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

    QWidget *m_host;
    Listener *m_listener;
    ChartSpec m_spec;
    bool m_hasSpec = false;
    QStringList m_categories;
    ChartRange m_range;
    QList<ChartValueLabel> m_valueLabels;
    QList<ChartRules::Segments> m_segments; // per series, the runs of points drawn
    QList<std::shared_ptr<BuiltSeries>> m_built;

    QPointer<QChartView> m_view;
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

// The entry point of libUlvoCharts.so (ChartSurface::Entry).
extern "C" Q_DECL_EXPORT ChartSurface *ulvo_chart_surface(QWidget *host, ChartSurface::Listener *listener);
