#pragma once

// What draws a ChartWidget: the chart on Qt Charts, which lives in the
// library UlvoCharts (app/ondemand/charts) and is loaded with the first chart
// (OnDemandLibrary), so that the program starts without Qt Charts and the
// OpenGL libraries it brings. ChartWidget hands every call on to its surface;
// see ChartWidget.h for what each one does.

#include "widgets/ChartRules.h"
#include "widgets/ChartSpec.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <optional>
#include <utility>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QWidget;
QT_END_NAMESPACE

class ChartSurface
{
public:
    // What the surface tells the widget that shows it.
    class Listener
    {
    public:
        virtual void surfaceShowedTooltip(const ChartTooltipText &text) = 0;
        virtual void surfaceMarginsChanged() = 0;

    protected:
        ~Listener() = default;
    };

    // The library's entry point: a surface drawing into a child of `host`
    // (the widget that lays out view() and tells resized()).
    using Entry = ChartSurface *(*)(QWidget *host, Listener *listener);

    virtual ~ChartSurface() = default;

    // The child of the host that shows the chart.
    virtual QWidget *view() const = 0;
    // The host's size changed.
    virtual void resized() = 0;

    virtual void setSpec(const ChartSpec &spec) = 0;
    virtual const ChartSpec &spec() const = 0;
    virtual QImage renderToImage(QSize size, qreal devicePixelRatio) = 0;

    virtual ChartRange valueRange() const = 0;
    virtual QStringList categories() const = 0;
    virtual QStringList categoryLabels() const = 0;
    virtual int categoryLabelAngle() const = 0;
    virtual int categoryLabelPixelSize() const = 0;
    virtual QList<QPolygonF> categoryLabelOutlines() const = 0;
    virtual QList<ChartValueLabel> valueLabels() const = 0;
    virtual int seriesBuilds() const = 0;
    virtual int pointUpdates() const = 0;
    virtual int categoryLayoutsMeasured() const = 0;

    virtual std::optional<ChartTooltipText> visibleTooltip() const = 0;
    virtual bool showTooltip(int seriesIndex, int pointIndex) = 0;
    virtual void hideTooltip() = 0;

    virtual std::pair<qreal, qreal> naturalMargins() const = 0;
    virtual void setMinimumMargins(qreal left, qreal right) = 0;
    virtual std::pair<qreal, qreal> minimumMargins() const = 0;

    virtual QChart *chart() const = 0;
    virtual QChartView *chartView() const = 0;
    virtual QRectF plotArea() const = 0;
};
