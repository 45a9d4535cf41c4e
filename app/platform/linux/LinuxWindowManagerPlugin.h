/*
 * The window-management service over the host's main window. Setters and queries go to the window,
 * and its state changes are passed to the registered listeners.
 */
#pragma once

#include "platform/api/WindowManagerPlugin.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class FrameWindow;

// Window management of the host's main window; passes its events to the
// listeners.
class LinuxWindowManagerPlugin : public WindowManagerPlugin
{
public:
    explicit LinuxWindowManagerPlugin(FrameWindow *window);
    ~LinuxWindowManagerPlugin() override;

    QCoro::Task<void> ensureInitialized() override;
    void setMovable(bool movable) override;
    bool isMovable() const override;
    void setResizable(bool resizable) override;
    bool isResizable() const override;
    void setMaximizable(bool maximizable) override;
    bool isMaximizable() const override;
    bool isMinimizable() const override;
    bool isMinimized() const override;
    bool isFocused() const override;
    bool isVisible() const override;
    void addListener(WindowListener *listener) override;
    void removeListener(WindowListener *listener) override;

private:
    template <typename Call>
    void tell(Call call);

    // Null once the window is destroyed; the queries then answer false, except isMaximizable.
    QPointer<FrameWindow> m_window;
    // Listeners are not owned. They are kept in registration order, each at most once.
    QList<WindowListener *> m_listeners;
    // Handles of the constructor's connections, cut in the destructor.
    QList<QMetaObject::Connection> m_connections;
};
