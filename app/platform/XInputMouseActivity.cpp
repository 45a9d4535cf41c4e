/*
 * Watches every mouse of the X server through raw XInput 2 events on an X connection of its own.
 * start() opens the display, checks for the extension and selects raw motion and button events on
 * the root window; a socket notifier on that connection then calls readEvents(), which emits
 * activity() once per such event. stop(), fail() and the destructor all close the display, after
 * which start() can try again.
 */
#include "platform/XInputMouseActivity.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

// Xlib's macros (None, Bool, Status, ...) collide with Qt's names: include it last.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

XInputMouseActivity::XInputMouseActivity(QObject *parent)
    : MouseActivity(parent)
{
}

XInputMouseActivity::~XInputMouseActivity()
{
    stop();
}

// Leaves no half-open connection, so a later start() begins afresh.
bool XInputMouseActivity::fail(const QString &message)
{
    m_error = message;
    qWarning().noquote() << "Mouse activity:" << message;
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    return false;
}

bool XInputMouseActivity::start()
{
    if (m_display)
        return true;
    m_error.clear();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb"))
        return fail(QStringLiteral("no global mouse events on the platform \"%1\"").arg(platform));

    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return fail(QStringLiteral("cannot open the X display"));

    int event = 0;
    int error = 0;
    // m_opcode is what readEvents() matches against each generic event's extension to pick out
    // XInput's events.
    if (!XQueryExtension(m_display, "XInputExtension", &m_opcode, &event, &error))
        return fail(QStringLiteral("the X server has no XInput extension"));
    int major = 2;
    int minor = 0;
    if (XIQueryVersion(m_display, &major, &minor) != Success)
        return fail(QStringLiteral("the X server has no XInput 2"));

    // Raw events reach the root window whatever window the pointer is over; XIAllMasterDevices
    // covers every master device.
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawMotion);
    XISetMask(mask, XI_RawButtonPress);
    XISetMask(mask, XI_RawButtonRelease);
    XIEventMask eventMask;
    eventMask.deviceid = XIAllMasterDevices;
    eventMask.mask_len = sizeof mask;
    eventMask.mask = mask;
    XISelectEvents(m_display, DefaultRootWindow(m_display), &eventMask, 1);
    XFlush(m_display);

    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XInputMouseActivity::readEvents);
    return true;
}

void XInputMouseActivity::stop()
{
    // The notifier goes first, so that it no longer watches the connection's socket once the
    // display is closed.
    m_notifier.reset();
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

void XInputMouseActivity::readEvents()
{
    // Each event is reported on its own; stop() or deletion from a listener
    // ends the loop.
    QPointer<XInputMouseActivity> self(this);
    while (self && m_display && XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // XGetEventData fetches the cookie's data and is paired with XFreeEventData below; other
        // events are dropped.
        const bool raw = event.xcookie.type == GenericEvent && event.xcookie.extension == m_opcode
            && XGetEventData(m_display, &event.xcookie);
        if (!raw)
            continue;
        const int type = event.xcookie.evtype;
        XFreeEventData(m_display, &event.xcookie);
        if (type == XI_RawMotion || type == XI_RawButtonPress || type == XI_RawButtonRelease)
            emit activity();
    }
}
