/*
 * Finds what a screen reader would miss in a widget tree. Each widget is drawn alone onto a
 * TextNotingDevice, whose engine drops all drawing but keeps the text items it receives, and
 * textDrawnBy turns what was kept into a string. textsWithoutAccessibleName asks whether a name, a
 * value or an item of the widget's own (or of its scroll area) tells that text.
 * controlsWithoutNameOrRole picks keyboard stops, buttons, dialogs and alerts, skips any inside a
 * widget with no accessible children, and checks each one's name, role, expected class role and
 * checkable state.
 */
#include "AccessibilityChecks.h"

#include <QAbstractButton>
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

    // Every drawing call other than text is accepted and dropped, and begin and end always
    // succeed, so a render runs to its end without output.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    // Text from several items is joined with nothing between: "OK" then "Cancel" gives "OKCancel".
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        ++items;
        text += item.text();
    }
    Type type() const override { return QPaintEngine::User; }

    // Counted even when an item gives no characters, so textDrawnBy can tell "drew text without
    // its characters" from "drew nothing".
    int items = 0;
    QString text;
};

// A device the size of the widget that reports 96 dpi and a pixel ratio of 1, so text is laid out
// the same whatever the screen.
class TextNotingDevice : public QPaintDevice
{
public:
    explicit TextNotingDevice(QSize size)
        : m_size(size)
    {
    }
    // The engine is mutable because paintEngine is const while the painter writes into the engine
    // through the pointer it gets.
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
            // At 96 dpi a pixel is 25.4/96 mm, so millimetres are pixels*254/960 in integer
            // arithmetic: 960 px gives 254 mm, 100 px gives 26.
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
        // Any metric not listed reads as 0.
        return 0;
    }

private:
    QSize m_size;
    mutable TextNotingEngine m_engine;
};

// Either text is enough: a blank name with the value "42" still tells. White space alone tells
// nothing.
bool tells(QAccessibleInterface *face)
{
    return !face->text(QAccessible::Name).trimmed().isEmpty() || !face->text(QAccessible::Value).trimmed().isEmpty();
}

} // namespace

QString textDrawnBy(QWidget *widget)
{
    TextNotingDevice device(widget->size());
    // Empty render flags leave out both the background and the children, so only what the widget
    // paints itself is noted.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const TextNotingEngine &engine = device.engine();
    // Items with no characters still count as drawn text, so the caller gets "(text)" and not an
    // empty string.
    if (engine.items == 0)
        return {};
    // Laid-out text may reach the engine without its characters.
    return engine.text.isEmpty() ? QStringLiteral("(text)") : engine.text;
}

QStringList textsWithoutAccessibleName(QWidget *root)
{
    QStringList found;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // The root is put first so that it is checked as well as every descendant.
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        // Widgets hidden in the root's window or of empty size are skipped before they are
        // rendered.
        if (!widget->isVisibleTo(root->window()) || widget->size().isEmpty())
            continue;
        const QString drawn = textDrawnBy(widget);
        if (drawn.trimmed().isEmpty())
            continue;
        QWidget *reader = widget;
        // A scroll area's viewport draws the content, but the reader asks the scroll area, so the
        // area's interface is the one checked.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget()); area && area->viewport() == widget)
            reader = area;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(reader);
        bool told = face && tells(face);
        // Items are only looked at while nothing has told the text yet; the first telling item
        // ends the loop.
        for (int i = 0; face && !told && i < face->childCount(); ++i) {
            QAccessibleInterface *item = face->child(i);
            // An item of the widget's own (a tab, a cell), not a child widget.
            told = item && (!item->object() || item->object() == reader) && tells(item);
        }
        if (told)
            continue;
        // One line per widget, e.g. QLabel hint (role n): "…"; the role is -1 when there is no
        // interface, and the text is cut to 40 characters.
        found << QStringLiteral("%1 %2 (role %3): \"%4\"")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                     .arg(face ? int(face->role()) : -1)
                     .arg(drawn.left(40));
    }
    return found;
}

namespace {

// (A widget that hands the keyboard to another, its focus proxy, is not a
// stop of its own: the proxy is the control.)
bool isControl(QWidget *widget)
{
    // A button counts as a control even when it takes no Tab focus.
    return ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        || qobject_cast<QAbstractButton *>(widget);
}

bool isControlRole(QAccessible::Role role)
{
    // The listed roles are containers, fillers and decoration; any role not listed, including user
    // roles, counts as a control's.
    switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Border:
    case QAccessible::Separator:
    case QAccessible::Whitespace:
    case QAccessible::Canvas:
    case QAccessible::Graphic:
    case QAccessible::Animation:
    case QAccessible::Sound:
    case QAccessible::Caret:
    case QAccessible::Cursor:
    case QAccessible::Clock:
    case QAccessible::Indicator:
    case QAccessible::LayeredPane:
        return false;
    default:
        return true;
    }
}

// Inside a widget read as one thing (a check box, a chart): not in the tree.
bool hiddenInside(QWidget *widget, QWidget *root)
{
    // Walks from the parent up to and including the root; ancestors above the root are not looked
    // at.
    for (QWidget *above = widget->parentWidget(); above && above != root->parentWidget();
         above = above->parentWidget()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(above);
        // An ancestor whose interface has no children is read as one thing, so the widget drawn
        // inside it is not checked on its own.
        if (face && face->childCount() == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList controlsWithoutNameOrRole(QWidget *root, const QHash<QByteArray, int> &roles)
{
    QStringList found;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        // Hidden, empty and enclosed widgets are dropped before any interface is asked for.
        if (!widget->isVisibleTo(root->window()) || widget->size().isEmpty() || hiddenInside(widget, root))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // Dialogs and alerts are named too.
        const bool dialog = face && (face->role() == QAccessible::Dialog || face->role() == QAccessible::AlertMessage);
        // Only keyboard stops, buttons, dialogs and alerts go on to the checks.
        if (!isControl(widget) && !dialog)
            continue;
        QStringList faults;
        if (!face) {
            faults << QStringLiteral("no interface");
        } else {
            // A name says something: a word or a number, not an arrow or a cross.
            const QString name = face->text(QAccessible::Name);
            // An empty name fails, as does "×" or "→"; "Close" or "2" passes.
            if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
                faults << QStringLiteral("no name");
            // A scrolling view that the keyboard scrolls is a named pane.
            const bool scrollingPane = face->role() == QAccessible::Pane && qobject_cast<QAbstractScrollArea *>(widget);
            // A pane passes only when the widget is a scroll area; dialogs and alerts pass
            // whatever their role.
            if (!isControlRole(face->role()) && !scrollingPane && !dialog)
                faults << QStringLiteral("role %1").arg(int(face->role()));
            // The class chain is walked from the widget's own class upward; the nearest class
            // listed in roles decides and the loop stops, so a base-class entry covers subclasses
            // without one of their own.
            for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass()) {
                const auto role = roles.constFind(QByteArray(meta->className()));
                if (role == roles.constEnd())
                    continue;
                if (face->role() != *role)
                    faults << QStringLiteral("role %1, not %2").arg(int(face->role())).arg(*role);
                break;
            }
            // A stop of Tab is something to operate: a text that takes the
            // keyboard (for its link) says what it is.
            if (face->role() == QAccessible::StaticText && (widget->focusPolicy() & Qt::TabFocus))
                faults << QStringLiteral("a text that takes the keyboard");
            // A check-box role without the checkable state is reported even when its name and role
            // pass.
            if (face->role() == QAccessible::CheckBox && !face->state().checkable)
                faults << QStringLiteral("not checkable");
        }
        if (faults.isEmpty())
            continue;
        // All faults of one control share its line, e.g. "no name, not checkable"; the drawn text
        // is cut to 30 characters.
        found << QStringLiteral("%1 %2 \"%3\": %4")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                          textDrawnBy(widget).left(30), faults.join(QStringLiteral(", ")));
    }
    return found;
}
