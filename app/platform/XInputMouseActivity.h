#pragma once

// Global mouse activity on X11 through XInput2 raw events (XI_RawMotion,
// XI_RawButtonPress, XI_RawButtonRelease) selected on the root window over a
// connection of its own, read through a QSocketNotifier on the UI thread.
// Raw events arrive whichever window has the pointer; the wheel comes as
// button presses. Under another windowing platform (offscreen, Wayland) or
// without the XInput 2 extension, start() fails with one diagnostic line.

#include "platform/MouseActivity.h"

#include <memory>

class QSocketNotifier;
struct _XDisplay;

class XInputMouseActivity : public MouseActivity
{
    Q_OBJECT
public:
    explicit XInputMouseActivity(QObject *parent = nullptr);
    ~XInputMouseActivity() override;

    bool start() override;
    void stop() override;
    bool isListening() const override { return m_display != nullptr; }
    QString errorString() const override { return m_error; }

private:
    bool fail(const QString &message);
    void readEvents();

    _XDisplay *m_display = nullptr;
    int m_opcode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_error;
};
