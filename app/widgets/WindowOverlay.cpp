#include "widgets/WindowOverlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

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
}

void WindowOverlay::showOver(QWidget *window)
{
    showOverArea(window ? window->window() : nullptr);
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
}

void WindowOverlay::setBarrierColor(const QColor &color)
{
    m_barrier = color;
    update();
}

void WindowOverlay::setUndimmedLeft(int width)
{
    m_undimmedLeft = qMax(0, width);
    update();
}

void WindowOverlay::setModal(bool modal)
{
    m_modal = modal;
    setFocusPolicy(modal ? Qt::StrongFocus : Qt::NoFocus);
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
    if (m_barrier.alpha() == 0)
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
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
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
    return true;
}

void WindowOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_modal)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus) && focus != this)
        m_previousFocus = focus;
    if (!isAncestorOf(QApplication::focusWidget())) {
        // The first control of the layer, or the layer itself.
        QWidget *first = nullptr;
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                first = w;
                break;
            }
        }
        (first ? first : static_cast<QWidget *>(this))->setFocus(Qt::OtherFocusReason);
    }
}

void WindowOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    restoreFocus();
}

void WindowOverlay::restoreFocus()
{
    if (!m_modal)
        return;
    QWidget *focus = QApplication::focusWidget();
    const bool focusInside = !focus || focus == this || isAncestorOf(focus);
    if (focusInside && m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
}
