/*
 * Relays the frame window's signals to registered WindowListener objects as close, focus, blur,
 * minimize, restore, maximize, unmaximize, full-screen, resize and move calls. The setters and
 * queries forward to the window. The constructor makes the connections with the window as context,
 * and the destructor cuts them, so no lambda runs on a destroyed plugin. tell() calls every
 * registered listener through a member-function pointer on a snapshot of the list.
 */
#include "platform/linux/LinuxWindowManagerPlugin.h"

#include "platform/api/WindowListener.h"
#include "platform/linux/FrameWindow.h"

#include <stdexcept>

LinuxWindowManagerPlugin::LinuxWindowManagerPlugin(FrameWindow *window)
    : m_window(window)
{
    // With no window, no signals are connected, and ensureInitialized later throws.
    if (!window)
        return;
    // With the window as context, Qt drops the connection if the window goes first. The stored
    // handles let the destructor drop it if the plugin goes first, since the lambdas capture this.
    m_connections << QObject::connect(window, &FrameWindow::closed, window,
                                      [this] { tell(&WindowListener::onWindowClose); });
    m_connections << QObject::connect(window, &FrameWindow::activationChanged, window, [this](bool active) {
        tell(active ? &WindowListener::onWindowFocus : &WindowListener::onWindowBlur);
    });
    m_connections << QObject::connect(
        window, &FrameWindow::windowStateChanged, window,
        [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
            // The three flags are compared independently, in the order minimize, maximize, full
            // screen, so one change can produce several calls. For example, minimized to maximized
            // calls onWindowRestore and then onWindowMaximize.
            const bool wasMinimized = oldState.testFlag(Qt::WindowMinimized);
            const bool isMinimized = newState.testFlag(Qt::WindowMinimized);
            if (!wasMinimized && isMinimized)
                tell(&WindowListener::onWindowMinimize);
            else if (wasMinimized && !isMinimized)
                tell(&WindowListener::onWindowRestore);
            const bool wasMaximized = oldState.testFlag(Qt::WindowMaximized);
            const bool isMaximized = newState.testFlag(Qt::WindowMaximized);
            if (!wasMaximized && isMaximized)
                tell(&WindowListener::onWindowMaximize);
            else if (wasMaximized && !isMaximized)
                tell(&WindowListener::onWindowUnmaximize);
            const bool wasFullScreen = oldState.testFlag(Qt::WindowFullScreen);
            const bool isFullScreen = newState.testFlag(Qt::WindowFullScreen);
            if (!wasFullScreen && isFullScreen)
                tell(&WindowListener::onWindowEnterFullScreen);
            else if (wasFullScreen && !isFullScreen)
                tell(&WindowListener::onWindowLeaveFullScreen);
        });
    m_connections << QObject::connect(window, &FrameWindow::resized, window,
                                      [this] { tell(&WindowListener::onWindowResize); });
    m_connections << QObject::connect(window, &FrameWindow::moved, window,
                                      [this] { tell(&WindowListener::onWindowMove); });
}

LinuxWindowManagerPlugin::~LinuxWindowManagerPlugin()
{
    for (const auto &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

template <typename Call>
void LinuxWindowManagerPlugin::tell(Call call)
{
    // A listener may add or remove listeners while it is told.
    const QList<WindowListener *> listeners = m_listeners;
    for (WindowListener *listener : listeners) {
        // A listener removed during the loop is skipped; one added during it is first told on the
        // next event.
        if (m_listeners.contains(listener))
            (listener->*call)();
    }
}

QCoro::Task<void> LinuxWindowManagerPlugin::ensureInitialized()
{
    // This only checks that a window was given. The exception is thrown inside the task, so it
    // reaches whoever awaits it.
    if (!m_window)
        throw std::runtime_error("window manager: there is no main window");
    co_return;
}

void LinuxWindowManagerPlugin::setMovable(bool movable)
{
    if (m_window)
        m_window->setMovable(movable);
}

bool LinuxWindowManagerPlugin::isMovable() const
{
    return m_window && m_window->isMovable();
}

void LinuxWindowManagerPlugin::setResizable(bool resizable)
{
    if (m_window)
        m_window->setResizable(resizable);
}

void LinuxWindowManagerPlugin::setMaximizable(bool maximizable)
{
    if (m_window)
        m_window->setMaximizable(maximizable);
}

bool LinuxWindowManagerPlugin::isMaximizable() const
{
    // With no window this answers true, unlike the other queries, which answer false.
    return !m_window || m_window->isMaximizable();
}

bool LinuxWindowManagerPlugin::isResizable() const
{
    return m_window && m_window->isResizable();
}

bool LinuxWindowManagerPlugin::isMinimizable() const
{
    // Minimizing is reported as possible whenever a window exists.
    return m_window != nullptr;
}

bool LinuxWindowManagerPlugin::isMinimized() const
{
    return m_window && m_window->isMinimized();
}

bool LinuxWindowManagerPlugin::isFocused() const
{
    return m_window && m_window->isActiveWindow();
}

bool LinuxWindowManagerPlugin::isVisible() const
{
    return m_window && m_window->isVisible();
}

void LinuxWindowManagerPlugin::addListener(WindowListener *listener)
{
    // Null pointers and duplicates are ignored, so each listener is told once per event.
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void LinuxWindowManagerPlugin::removeListener(WindowListener *listener)
{
    // Removing a listener that was never added does nothing.
    m_listeners.removeAll(listener);
}
