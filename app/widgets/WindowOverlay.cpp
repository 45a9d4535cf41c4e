#include "widgets/WindowOverlay.h"

#include "widgets/FocusReturn.h"
#include "widgets/TabOrder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The layers shown, in the order they were last put on top.
QList<QPointer<WindowOverlay>> &shownLayers()
{
    static QList<QPointer<WindowOverlay>> layers;
    return layers;
}

// Takes the layer (and layers gone meanwhile) off the list; whether it was on it.
bool forget(const WindowOverlay *layer)
{
    bool found = false;
    shownLayers().removeIf([layer, &found](const QPointer<WindowOverlay> &shown) {
        found = found || shown.data() == layer;
        return shown.isNull() || shown.data() == layer;
    });
    return found;
}

bool isShown(const WindowOverlay *layer)
{
    return std::any_of(shownLayers().cbegin(), shownLayers().cend(),
                       [layer](const QPointer<WindowOverlay> &shown) { return shown.data() == layer; });
}

} // namespace

WindowOverlay::WindowOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
}

WindowOverlay::~WindowOverlay()
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (forget(this))
        stackChanged();
}

QList<WindowOverlay *> WindowOverlay::shownOver(const QWidget *widget)
{
    QList<WindowOverlay *> layers;
    const QWidget *window = widget ? widget->window() : nullptr;
    for (const QPointer<WindowOverlay> &layer : std::as_const(shownLayers())) {
        if (layer && layer->isVisible() && layer->window() == window)
            layers.append(layer);
    }
    return layers;
}

bool WindowOverlay::modalShownOver(const QWidget *widget)
{
    const QList<WindowOverlay *> layers = shownOver(widget);
    return std::any_of(layers.cbegin(), layers.cend(), [](const WindowOverlay *layer) { return layer->isModal(); });
}

void WindowOverlay::showOver(QWidget *window)
{
    QWidget *top = window ? window->window() : nullptr;
    if (m_area && top && m_area->window() == top)
        showOverArea(m_area);
    else
        showOverArea(top);
}

void WindowOverlay::showOverArea(QWidget *window)
{
    if (m_window != window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        if (window) {
            setParent(window);
            window->installEventFilter(this);
        }
    }
    if (m_window)
        setGeometry(m_window->rect());
    show();
    raise();
    // Raised: it is the topmost layer of its window now.
    forget(this);
    shownLayers().append(this);
    stackChanged();
}

void WindowOverlay::setBarrierColor(const QColor &color)
{
    m_barrier = color;
    stackChanged();
}

bool WindowOverlay::paintsBarrier() const
{
    if (m_barrier.alpha() == 0)
        return false;
    const QList<WindowOverlay *> layers = shownOver(this);
    for (qsizetype i = layers.indexOf(const_cast<WindowOverlay *>(this)) + 1; i > 0 && i < layers.size(); ++i) {
        if (layers[i]->barrierColor().alpha() > 0)
            return false;
    }
    return true;
}

void WindowOverlay::stackChanged()
{
    // Whose dimming shows may have changed for every layer of the window.
    for (const QPointer<WindowOverlay> &layer : std::as_const(shownLayers())) {
        if (layer && layer->window() == window())
            layer->update();
    }
    update();
}

void WindowOverlay::setUndimmedLeft(int width)
{
    m_undimmedLeft = qMax(0, width);
    update();
}

void WindowOverlay::setModal(bool modal)
{
    // The layer takes the focus by code only: a click on the dimmed area
    // leaves the keyboard on the dialog's control.
    m_modal = modal;
    // Made not modal while shown, it is on its way out: neither it nor its
    // controls take Tab or the keyboard any more.
    if (!modal && isVisible()) {
        setFocusPolicy(Qt::NoFocus);
        for (QWidget *child : findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
    }
}

bool WindowOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        emit windowResized();
    }
    return QWidget::eventFilter(watched, event);
}

void WindowOverlay::paintEvent(QPaintEvent *)
{
    if (!paintsBarrier())
        return;
    QPainter painter(this);
    painter.fillRect(rect().adjusted(m_undimmedLeft, 0, 0, 0), m_barrier);
}

void WindowOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit barrierPressed();
}

void WindowOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void WindowOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void WindowOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void WindowOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit escapePressed();
        return;
    }
    if (m_modal) {
        event->accept(); // nothing behind a modal layer sees the keys
        return;
    }
    QWidget::keyPressEvent(event);
}

bool WindowOverlay::focusNextPrevChild(bool next)
{
    if (!m_modal)
        return QWidget::focusNextPrevChild(next);
    // Cycle among the layer's own focusable controls.
    QList<QWidget *> chain;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && isTabStop(w))
            chain.append(w);
    }
    if (chain.isEmpty())
        return true;
    QWidget *current = QApplication::focusWidget();
    qsizetype index = chain.indexOf(current);
    if (index < 0)
        index = next ? -1 : 0;
    index = (index + (next ? 1 : -1) + chain.size()) % chain.size();
    chain[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Tab round a single control moves no focus, but the keyboard is in
    // use: the control shows its mark.
    if (chain[index] == current && !window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        current->update();
    }
    return true;
}

void WindowOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *focus = QApplication::focusWidget(); !focus || (!isAncestorOf(focus) && focus != this))
        FocusReturn::setOpener(this, focus);
    if (!isShown(this)) {
        shownLayers().append(this);
        stackChanged();
    }
    if (!m_modal)
        return;
    connect(qApp, &QApplication::focusChanged, this, &WindowOverlay::focusChanged, Qt::UniqueConnection);
    if (!isAncestorOf(QApplication::focusWidget()))
        takeKeyboard();
}

void WindowOverlay::takeKeyboard()
{
    // The first control of the layer, or the layer itself until one is shown.
    FocusReturn::focusFirstControl(this);
}

void WindowOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    disconnect(qApp, &QApplication::focusChanged, this, &WindowOverlay::focusChanged);
    if (forget(this))
        stackChanged();
    // The keyboard has gone back to the opener (FocusReturn).
}

bool WindowOverlay::reclaimsFocusFrom(QWidget *focus) const
{
    // Only focus that lands in what this layer covers comes back; a layer
    // above this one (a dialog's drop-down list, an alert over a dialog)
    // keeps what it takes, and a modal one above looks after the rest.
    if (!m_modal || !focus || !m_window || !isVisible() || focus == this || isAncestorOf(focus))
        return false;
    if (focus != m_window && !m_window->isAncestorOf(focus))
        return false;
    const QList<WindowOverlay *> layers = shownOver(this);
    for (qsizetype i = layers.indexOf(const_cast<WindowOverlay *>(this)) + 1; i > 0 && i < layers.size(); ++i) {
        if (layers[i] == focus || layers[i]->isAncestorOf(focus) || layers[i]->isModal())
            return false;
    }
    return true;
}

void WindowOverlay::focusChanged(QWidget *, QWidget *now)
{
    if (!reclaimsFocusFrom(now))
        return;
    // Once the change that moved it is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!reclaimsFocusFrom(QApplication::focusWidget()))
                return;
            takeKeyboard();
        },
        Qt::QueuedConnection);
}
