/*
 * Forwards window-frame requests to the frame window. The window and view are held through
 * QPointers, so once either is gone each call does nothing or returns an empty or false value.
 * Readiness is tied to the view's first drawn frame: an action waits for it, or is queued if it
 * already happened.
 */
#include "platform/linux/LinuxWindowFramePlugin.h"

#include "platform/api/AppView.h"
#include "platform/linux/FrameWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

LinuxWindowFramePlugin::LinuxWindowFramePlugin(FrameWindow *window, AppView *view)
    : m_window(window)
    , m_view(view)
{
}

void LinuxWindowFramePlugin::doWhenWindowReady(std::function<void()> action)
{
    if (!m_view || !m_window || !action)
        return;
    // An action for a window that has already drawn is queued on the event loop, not run inline,
    // so the caller never sees it run synchronously. With the window as context, the action is
    // dropped if the window is destroyed first.
    if (m_view->hasDrawnFirstFrame()) {
        QTimer::singleShot(0, m_window.data(), std::move(action));
        return;
    }
    // SingleShotConnection disconnects after the first emission, so the action runs at most once.
    QObject::connect(m_view.data(), &AppView::firstFrameDrawn, m_window.data(), std::move(action),
                     Qt::SingleShotConnection);
}

void LinuxWindowFramePlugin::setMinSize(QSize size)
{
    if (m_window)
        m_window->setMinimumSize(size);
}

void LinuxWindowFramePlugin::setMaxSize(QSize size)
{
    if (m_window)
        m_window->setMaximumSize(size.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : size);
}

void LinuxWindowFramePlugin::setSize(QSize size)
{
    if (m_window)
        m_window->resize(size);
}

QSize LinuxWindowFramePlugin::size() const
{
    return m_window ? m_window->size() : QSize();
}

void LinuxWindowFramePlugin::alignCenter()
{
    if (!m_window)
        return;
    QScreen *screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = m_window->frameGeometry().size();
    // Centres the outer frame, decorations included, in the available area. For example, area x 0
    // and width 1920 with frame width 800 gives x 560. A frame larger than the area gets a
    // negative offset.
    m_window->move(area.x() + (area.width() - frame.width()) / 2,
                   area.y() + (area.height() - frame.height()) / 2);
}

void LinuxWindowFramePlugin::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void LinuxWindowFramePlugin::show()
{
    if (!m_window)
        return;
    // A minimized window is restored with showNormal; otherwise it is shown. In both cases it is
    // then raised and activated.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void LinuxWindowFramePlugin::hide()
{
    if (m_window)
        m_window->hide();
}

void LinuxWindowFramePlugin::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void LinuxWindowFramePlugin::maximizeOrRestore()
{
    if (m_window)
        m_window->toggleMaximized();
}

bool LinuxWindowFramePlugin::isMaximized() const
{
    return m_window && m_window->isMaximized();
}

bool LinuxWindowFramePlugin::isVisible() const
{
    return m_window && m_window->isVisible();
}

void LinuxWindowFramePlugin::close()
{
    if (m_window)
        m_window->close();
}
