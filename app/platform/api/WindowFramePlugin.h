#pragma once

// The custom window frame: App sizes, places and shows the frameless main
// window through it.

#include "platform/api/PluginRegistry.h"

#include <QSize>

#include <functional>

class WindowFramePlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("window_frame"); }

    // Runs the action once, on the UI thread, after the root view's first
    // frame has been drawn (at once, queued, when it already has been).
    virtual void doWhenWindowReady(std::function<void()> action) = 0;

    virtual void setMinSize(QSize size) = 0;
    virtual void setMaxSize(QSize size) = 0; // an empty size lifts the limit
    virtual void setSize(QSize size) = 0;
    virtual QSize size() const = 0;
    // Centres the window on the available area of its screen.
    virtual void alignCenter() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void minimize() = 0;
    virtual void maximizeOrRestore() = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isVisible() const = 0;
    // Closes the window (it hides; the program keeps running).
    virtual void close() = 0;
};
