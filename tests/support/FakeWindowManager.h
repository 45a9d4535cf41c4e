#pragma once

// A window manager without a window for page tests: always movable,
// resizable, focused and visible; it keeps its listeners (each once) and
// records the setMovable/setResizable calls ("movable:1", "resizable:0").

#include "platform/api/WindowManagerPlugin.h"

#include <QList>
#include <QStringList>

class FakeWindowManager : public WindowManagerPlugin
{
public:
    QList<WindowListener *> listeners;
    QStringList calls;

    QCoro::Task<void> ensureInitialized() override;
    void setMovable(bool movable) override;
    bool isMovable() const override { return true; }
    void setResizable(bool resizable) override;
    bool isResizable() const override { return true; }
    bool isMinimizable() const override { return true; }
    bool isMinimized() const override { return false; }
    bool isFocused() const override { return true; }
    bool isVisible() const override { return true; }
    void addListener(WindowListener *listener) override;
    void removeListener(WindowListener *listener) override;
};
