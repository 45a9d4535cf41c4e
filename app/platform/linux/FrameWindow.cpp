#include "platform/linux/FrameWindow.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QMouseEvent>
#include <QWindow>

FrameWindow::FrameWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
}

FrameWindow::~FrameWindow() = default;

FrameWindow::FrameOptions FrameWindow::frameConfig() const
{
    return NoFrameOption;
}

void FrameWindow::awake()
{
    if (m_awake)
        return;
    m_options = frameConfig();
    if (m_options.testFlag(CustomFrame))
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_awake = true;
    emit awoken();
}

void FrameWindow::setResizable(bool resizable)
{
    m_resizable = resizable;
    if (!resizable)
        updateEdgeCursor({});
}

void FrameWindow::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else if (m_maximizable)
        showMaximized();
}

void FrameWindow::beginUserMove(QPoint globalPos)
{
    m_manualMove = false;
    if (!m_movable || isMaximized())
        return;
    QWindow *handle = windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_manualMove = true;
    m_moveOffset = globalPos - frameGeometry().topLeft();
}

void FrameWindow::continueUserMove(QPoint globalPos)
{
    if (m_manualMove)
        move(globalPos - m_moveOffset);
}

void FrameWindow::endUserMove()
{
    m_manualMove = false;
}

void FrameWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}

void FrameWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        emit activationChanged(isActiveWindow());
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        emit windowStateChanged(change->oldState(), windowState());
    }
    QWidget::changeEvent(event);
}

void FrameWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every mouse event of the window passes its QWindow first: watching it
    // there finds the edges whatever child lies under the pointer.
    if (!m_filterInstalled && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_filterInstalled = true;
    }
}

Qt::Edges FrameWindow::edgesAt(QPoint pos) const
{
    Qt::Edges edges;
    if (!m_resizable || !m_options.testFlag(CustomFrame) || isMaximized() || isFullScreen())
        return edges;
    if (pos.x() < ResizeBand)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - ResizeBand)
        edges |= Qt::RightEdge;
    if (pos.y() < ResizeBand)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - ResizeBand)
        edges |= Qt::BottomEdge;
    return edges;
}

void FrameWindow::updateEdgeCursor(Qt::Edges edges)
{
    if (edges == m_cursorEdges || !windowHandle())
        return;
    m_cursorEdges = edges;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    if (edges)
        windowHandle()->setCursor(shape);
    else
        windowHandle()->unsetCursor();
}

bool FrameWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle())
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_manualResizeEdges) {
            const QPoint delta = mouse->globalPosition().toPoint() - m_resizeStart;
            QRect target = m_resizeStartGeometry;
            if (m_manualResizeEdges & Qt::LeftEdge)
                target.setLeft(qMin(target.left() + delta.x(), target.right() - minimumWidth() + 1));
            if (m_manualResizeEdges & Qt::RightEdge)
                target.setRight(target.right() + delta.x());
            if (m_manualResizeEdges & Qt::TopEdge)
                target.setTop(qMin(target.top() + delta.y(), target.bottom() - minimumHeight() + 1));
            if (m_manualResizeEdges & Qt::BottomEdge)
                target.setBottom(target.bottom() + delta.y());
            setGeometry(target);
            return true;
        }
        if (mouse->buttons() == Qt::NoButton)
            updateEdgeCursor(edgesAt(mouse->position().toPoint()));
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = edgesAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !edges)
            break;
        if (!windowHandle()->startSystemResize(edges)) {
            m_manualResizeEdges = edges;
            m_resizeStart = mouse->globalPosition().toPoint();
            m_resizeStartGeometry = geometry();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_manualResizeEdges) {
            m_manualResizeEdges = {};
            return true;
        }
        break;
    case QEvent::Leave:
        if (!m_manualResizeEdges)
            updateEdgeCursor({});
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FrameWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        emit resized();
}

void FrameWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        emit moved();
}
