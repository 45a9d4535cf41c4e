/*
 * Chooses, when each widget is built, what draws it: the surface made by the chart library's entry
 * function, or MissingChartSurface when that entry cannot be found. Nearly every method hands its
 * call to m_surface, and the surface calls back through the Listener methods at the end, which
 * re-emit them as signals. The entry is resolved once per process in a function-local static.
 * loadLibraryInBackground can start that on a pool thread, and a constructor reaching it meanwhile
 * blocks until the static is initialised rather than resolving it again.
 */
#include "widgets/ChartWidget.h"

#include "global/OnDemandLibrary.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QPainter>
#include <QThreadPool>
#include <QVBoxLayout>

#include <mutex>

namespace {

// Stands in when the chart library cannot be loaded: keeps the spec, says
// in the chart's place (and in a picture of it) that charts cannot be shown,
// and reports nothing drawn.
class MissingChartSurface final : public ChartSurface
{
public:
    // The label is a child of the host, and the host's constructor puts it into its layout; the
    // surface still owns it and deletes it itself.
    explicit MissingChartSurface(QWidget *host)
        : m_view(new PlainLabel(ChartWidget::missingText(), host))
    {
        m_view->setObjectName(QStringLiteral("chartsMissing"));
        m_view->setAlignment(Qt::AlignCenter);
        m_view->setWordWrap(true);
        m_view->setFont(WidgetStyle::inter(14));
        // A page's style sheet would win over the palette.
        m_view->setStyleSheet(QStringLiteral("color: %1;").arg(WidgetStyle::errorRed().name()));
    }
    // ChartWidget destroys its surface before its QWidget base deletes the children, so this
    // delete runs first and takes the label off the host's child list; the host then does not
    // delete it again.
    ~MissingChartSurface() override { delete m_view; }

    QWidget *view() const override { return m_view; }
    void resized() override { }
    void setSpec(const ChartSpec &spec) override { m_spec = spec; }
    const ChartSpec &spec() const override { return m_spec; }
    QImage renderToImage(QSize size, qreal devicePixelRatio) override
    {
        // The image holds physical pixels while painting stays in logical ones: 300 x 150 at ratio
        // 2 gives a 600 x 300 image.
        QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(m_spec.background.isValid() ? m_spec.background : QColor(Qt::white));
        QPainter painter(&image);
        painter.setFont(m_view->font());
        painter.setPen(WidgetStyle::errorRed());
        painter.drawText(QRect(QPoint(0, 0), size).adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         ChartWidget::missingText());
        return image;
    }
    ChartRange valueRange() const override { return {}; }
    QStringList categories() const override { return {}; }
    QStringList categoryLabels() const override { return {}; }
    int categoryLabelAngle() const override { return 0; }
    // Echoes the spec's value, so the type size reads back as asked even though nothing is drawn.
    int categoryLabelPixelSize() const override { return m_spec.labelPixelSize; }
    QList<QPolygonF> categoryLabelOutlines() const override { return {}; }
    QList<ChartValueLabel> valueLabels() const override { return {}; }
    int seriesBuilds() const override { return 0; }
    int pointUpdates() const override { return 0; }
    int categoryLayoutsMeasured() const override { return 0; }
    std::optional<ChartTooltipText> visibleTooltip() const override { return std::nullopt; }
    bool showTooltip(int, int) override { return false; }
    void hideTooltip() override { }
    std::pair<qreal, qreal> naturalMargins() const override { return {0, 0}; }
    // Stored only so that minimumMargins() gives back what was set.
    void setMinimumMargins(qreal left, qreal right) override { m_minimumMargins = {left, right}; }
    std::pair<qreal, qreal> minimumMargins() const override { return m_minimumMargins; }
    QChart *chart() const override { return nullptr; }
    QChartView *chartView() const override { return nullptr; }
    QRectF plotArea() const override { return {}; }

private:
    QLabel *m_view;
    ChartSpec m_spec;
    std::pair<qreal, qreal> m_minimumMargins {0, 0};
};

// Resolved once per process. A null result, when the library or its symbol cannot be found, is
// kept too, so a failed load is not tried again for later widgets.
ChartSurface::Entry surfaceEntry()
{
    static const auto entry = reinterpret_cast<ChartSurface::Entry>(
        OnDemandLibrary::entry(QStringLiteral("UlvoCharts"), "ulvo_chart_surface"));
    return entry;
}

} // namespace

ChartWidget::ChartWidget(QWidget *parent)
    : QWidget(parent)
{
    AccessibleWidgets::install();
    const ChartSurface::Entry entry = surfaceEntry();
    if (entry)
        m_surface.reset(entry(this, this));
    else
        m_surface = std::make_unique<MissingChartSurface>(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface->view());
}

void ChartWidget::loadLibraryInBackground()
{
    static std::once_flag started;
    // call_once keeps repeated calls from queuing more tasks; the task only starts surfaceEntry's
    // static, whose result a later constructor then reads.
    std::call_once(started, [] { QThreadPool::globalInstance()->start([] { surfaceEntry(); }); });
}

QString ChartWidget::missingText()
{
    return QStringLiteral("The chart cannot be shown: a part of Ulvo is missing. Installing Ulvo again "
                          "brings it back.");
}

ChartWidget::ChartWidget(const ChartSpec &spec, QWidget *parent)
    : ChartWidget(parent)
{
    setSpec(spec);
}

// The surface goes first, with the view it put into this widget.
ChartWidget::~ChartWidget() = default;

void ChartWidget::setSpec(const ChartSpec &spec)
{
    m_surface->setSpec(spec);
}

const ChartSpec &ChartWidget::spec() const
{
    return m_surface->spec();
}

QImage ChartWidget::renderToImage(QSize size, qreal devicePixelRatio)
{
    return m_surface->renderToImage(size, devicePixelRatio);
}

QImage ChartWidget::renderSpec(const ChartSpec &spec, QSize size, qreal devicePixelRatio)
{
    // A temporary widget that is never shown and is destroyed on return; the surface draws its
    // picture all the same.
    ChartWidget widget(spec);
    return widget.renderToImage(size, devicePixelRatio);
}

ChartRange ChartWidget::valueRange() const
{
    return m_surface->valueRange();
}

QStringList ChartWidget::categories() const
{
    return m_surface->categories();
}

QStringList ChartWidget::categoryLabels() const
{
    return m_surface->categoryLabels();
}

int ChartWidget::categoryLabelAngle() const
{
    return m_surface->categoryLabelAngle();
}

int ChartWidget::categoryLabelPixelSize() const
{
    return m_surface->categoryLabelPixelSize();
}

QList<QPolygonF> ChartWidget::categoryLabelOutlines() const
{
    return m_surface->categoryLabelOutlines();
}

QList<ChartValueLabel> ChartWidget::valueLabels() const
{
    return m_surface->valueLabels();
}

int ChartWidget::seriesBuilds() const
{
    return m_surface->seriesBuilds();
}

int ChartWidget::pointUpdates() const
{
    return m_surface->pointUpdates();
}

int ChartWidget::categoryLayoutsMeasured() const
{
    return m_surface->categoryLayoutsMeasured();
}

std::optional<ChartTooltipText> ChartWidget::visibleTooltip() const
{
    return m_surface->visibleTooltip();
}

bool ChartWidget::showTooltip(int seriesIndex, int pointIndex)
{
    return m_surface->showTooltip(seriesIndex, pointIndex);
}

void ChartWidget::hideTooltip()
{
    m_surface->hideTooltip();
}

std::pair<qreal, qreal> ChartWidget::naturalMargins() const
{
    return m_surface->naturalMargins();
}

void ChartWidget::setMinimumMargins(qreal left, qreal right)
{
    m_surface->setMinimumMargins(left, right);
}

std::pair<qreal, qreal> ChartWidget::minimumMargins() const
{
    return m_surface->minimumMargins();
}

QChart *ChartWidget::chart() const
{
    return m_surface->chart();
}

void ChartWidget::describe(const QString &what, const QList<std::pair<QString, QString>> &figures)
{
    // Example: figures ("Average", "72 bpm") and ("Max", "130 bpm") give the description "Average
    // 72 bpm, Max 130 bpm"; an empty list gives an empty description.
    QStringList parts;
    for (const auto &[title, value] : figures)
        parts << title + QLatin1Char(' ') + value;
    const QString description = parts.join(QStringLiteral(", "));
    // Each property is set only when its text differs, so describing the same chart again leaves
    // both untouched.
    if (accessibleName() != what)
        setAccessibleName(what);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
}

int ChartWidget::readingCount() const
{
    // Reads the spec back from the surface, so the count also works with MissingChartSurface.
    // Example: a tooltip series with points 5, empty and 7, plus a reference series without
    // tooltips, gives 2.
    int count = 0;
    for (const ChartSeriesSpec &series : spec().series)
        if (series.tooltip)
            count += int(std::count_if(series.points.cbegin(), series.points.cend(),
                                       [](const ChartPoint &point) { return point.value.has_value(); }));
    return count;
}

QChartView *ChartWidget::chartView() const
{
    return m_surface->chartView();
}

QRectF ChartWidget::plotArea() const
{
    return m_surface->plotArea();
}

void ChartWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_surface->resized();
}

void ChartWidget::surfaceShowedTooltip(const ChartTooltipText &text)
{
    // Turns the surface's callback into the Qt signal that outside code connects to.
    emit tooltipShown(text);
}

void ChartWidget::surfaceMarginsChanged()
{
    emit naturalMarginsChanged();
}
