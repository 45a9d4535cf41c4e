#include "AccessibilityChecks.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QWidget>

#include <climits>

namespace {

// A paint engine that draws nothing and notes the text it is given.
class TextNotingEngine : public QPaintEngine
{
public:
    TextNotingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        ++items;
        text += item.text();
    }
    Type type() const override { return QPaintEngine::User; }

    int items = 0;
    QString text;
};

class TextNotingDevice : public QPaintDevice
{
public:
    explicit TextNotingDevice(QSize size)
        : m_size(size)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const TextNotingEngine &engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable TextNotingEngine m_engine;
};

bool tells(QAccessibleInterface *face)
{
    return !face->text(QAccessible::Name).trimmed().isEmpty() || !face->text(QAccessible::Value).trimmed().isEmpty();
}

} // namespace

QString textDrawnBy(QWidget *widget)
{
    TextNotingDevice device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const TextNotingEngine &engine = device.engine();
    if (engine.items == 0)
        return {};
    // Laid-out text may reach the engine without its characters.
    return engine.text.isEmpty() ? QStringLiteral("(text)") : engine.text;
}

QStringList textsWithoutAccessibleName(QWidget *root)
{
    QStringList found;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(root->window()) || widget->size().isEmpty())
            continue;
        const QString drawn = textDrawnBy(widget);
        if (drawn.trimmed().isEmpty())
            continue;
        QWidget *reader = widget;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget()); area && area->viewport() == widget)
            reader = area;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(reader);
        bool told = face && tells(face);
        for (int i = 0; face && !told && i < face->childCount(); ++i) {
            QAccessibleInterface *item = face->child(i);
            // An item of the widget's own (a tab, a cell), not a child widget.
            told = item && (!item->object() || item->object() == reader) && tells(item);
        }
        if (told)
            continue;
        found << QStringLiteral("%1 %2 (role %3): \"%4\"")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                     .arg(face ? int(face->role()) : -1)
                     .arg(drawn.left(40));
    }
    return found;
}
