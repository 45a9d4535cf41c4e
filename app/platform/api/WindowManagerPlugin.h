#pragma once

// Desktop window management of the main window: state and window events.

#include "platform/api/PluginRegistry.h"

#include <QCoroTask>

class WindowListener;

class WindowManagerPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("window_manager"); }

    // Completes when the main window can be managed; raises when there is none.
    virtual QCoro::Task<void> ensureInitialized() = 0;

    virtual void setMovable(bool movable) = 0;
    virtual bool isMovable() const = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() const = 0;
    // Whether the window may be maximized (its maximize button and the
    // title bar's double click act only then). Defaults to a window that
    // always may.
    virtual void setMaximizable(bool) {}
    virtual bool isMaximizable() const { return true; }
    virtual bool isMinimizable() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFocused() const = 0;
    virtual bool isVisible() const = 0;

    // Listeners are told in the order they were added; a listener is added
    // once however often it is passed. The caller keeps ownership and removes
    // its listener before it goes.
    virtual void addListener(WindowListener *listener) = 0;
    virtual void removeListener(WindowListener *listener) = 0;
};
