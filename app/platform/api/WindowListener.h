#pragma once

// Receives the main window's events from WindowManagerPlugin. Every handler
// does nothing unless overridden.
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    // The user closed the window (it is hidden; the program keeps running).
    virtual void onWindowClose() {}
    virtual void onWindowFocus() {}
    virtual void onWindowBlur() {}
    virtual void onWindowMinimize() {}
    virtual void onWindowRestore() {}
    virtual void onWindowMaximize() {}
    virtual void onWindowUnmaximize() {}
    virtual void onWindowResize() {}
    virtual void onWindowMove() {}
    virtual void onWindowEnterFullScreen() {}
    virtual void onWindowLeaveFullScreen() {}
};
