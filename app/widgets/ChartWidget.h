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
//
// The drawing is done by a ChartSurface from the library UlvoCharts, loaded
// with the first chart. Should the library be missing, the widget says so in
// the chart's place (missingText(); a picture of it says the same) and
// reports nothing drawn (one warning gives the details).

#include "widgets/ChartRules.h"
#include "widgets/ChartSpec.h"
#include "widgets/ChartSurface.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <optional>

class ChartWidget : public QWidget, private ChartSurface::Listener
{
    Q_OBJECT
public:
    explicit ChartWidget(QWidget *parent = nullptr);
    explicit ChartWidget(const ChartSpec &spec, QWidget *parent = nullptr);
    ~ChartWidget() override;

    // What stands in the chart's place when charts cannot be drawn.
    static QString missingText();

    // Loads the chart library on a worker thread (once), so that the first
    // chart of a page does not hold the screen while it loads. A chart made
    // meanwhile waits for that load rather than loading it again.
    static void loadLibraryInBackground();

    void setSpec(const ChartSpec &spec);
    const ChartSpec &spec() const;

    // The chart drawn at `size` (logical pixels) into an image with the given
    // pixel density, also while the widget is hidden or was never shown.
    // A shown widget of another size is left as it is (a copy is drawn).
    QImage renderToImage(QSize size, qreal devicePixelRatio = 1.0);
    // The same for a spec without a widget on screen (for instance a report
    // picture).
    static QImage renderSpec(const ChartSpec &spec, QSize size, qreal devicePixelRatio = 1.0);

    // What is drawn, for tests and tools.
    ChartRange valueRange() const;
    QStringList categories() const;
    // The category labels shown, left to right: every one the spec asks for.
    QStringList categoryLabels() const;
    // How they are drawn: the angle (0 level, 45 or 90 turned) and the type
    // size; and the outline of each, in the chart's coordinates.
    int categoryLabelAngle() const;
    int categoryLabelPixelSize() const;
    QList<QPolygonF> categoryLabelOutlines() const;
    // The value labels shown, bottom to top, with their values (empty texts
    // left out).
    QList<ChartValueLabel> valueLabels() const;
    // How often the Qt series were built and how often points were handed
    // over to kept series.
    int seriesBuilds() const;
    int pointUpdates() const;
    // How often the category labels were measured for a layout: once for
    // each new set of labels, label font or size (a few times while the
    // margins settle), never for a redraw that changes neither.
    int categoryLayoutsMeasured() const;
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
    std::pair<qreal, qreal> minimumMargins() const;

    // What screen readers say of the chart: what it shows and for which
    // period (its name), and the figures a sighted user reads from it, each
    // "title value" (its description).
    void describe(const QString &what, const QList<std::pair<QString, QString>> &figures);
    // The points with a value in the series that show tooltips (the
    // readings; reference lines have none).
    int readingCount() const;

    // The Qt Charts objects drawn (null without the library).
    QChart *chart() const;
    QChartView *chartView() const;
    QRectF plotArea() const;

    QSize sizeHint() const override { return {600, 150}; }
    QSize minimumSizeHint() const override { return {120, 60}; }

signals:
    void tooltipShown(const ChartTooltipText &text);
    // The room that the labels need beside the plot changed.
    void naturalMarginsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void surfaceShowedTooltip(const ChartTooltipText &text) override;
    void surfaceMarginsChanged() override;

    std::unique_ptr<ChartSurface> m_surface;
};
