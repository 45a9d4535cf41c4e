/*
 * The window-frame service bound to one frame window and its app view. Both are watched so that
 * calls made after either is destroyed do nothing.
 */
#pragma once

#include "platform/api/WindowFramePlugin.h"

#include <QPointer>

class AppView;
class FrameWindow;

// The window-frame service over the host's frameless main window.
class LinuxWindowFramePlugin : public WindowFramePlugin
{
public:
    LinuxWindowFramePlugin(FrameWindow *window, AppView *view);

    void doWhenWindowReady(std::function<void()> action) override;
    void setMinSize(QSize size) override;
    void setMaxSize(QSize size) override;
    void setSize(QSize size) override;
    QSize size() const override;
    void alignCenter() override;
    void setTitle(const QString &title) override;
    void show() override;
    void hide() override;
    void minimize() override;
    void maximizeOrRestore() override;
    bool isMaximized() const override;
    bool isVisible() const override;
    void close() override;

private:
    // Null once the window is destroyed; every method checks it before use.
    QPointer<FrameWindow> m_window;
    // Supplies the first-frame state and signal used by doWhenWindowReady.
    QPointer<AppView> m_view;
};
