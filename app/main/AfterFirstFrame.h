#pragma once

// The part of App that its first frame does without.
//
// The host loads libApp.so before its window shows: App's entry, the root
// view with its page stack, the splash screen's page, the styling and the
// fonts, all that the first frame draws. Everything else (every other page,
// the splash screen's state, the networking, the device and the services)
// is libAppAfterFirstFrame.so, with the libraries it brings: Qt Network with
// libproxy, Kerberos and the resolver, Qt Positioning, QCoro, libserialport
// and XInput. The splash screen loads it once it is on the screen (its wait
// leaves time enough), and the root view takes its part from it then. The
// tests' AppCore holds both parts: there nothing is loaded.

#include <QtGlobal>

#include <functional>

class MyApp;
class QObject;
class QWidget;
class SplashScreenState;
enum class SplashRoute;

class AfterFirstFrame
{
public:
    virtual ~AfterFirstFrame() = default;

    // The root view's part in it: what ends a session the back end no longer
    // takes (SessionEndHandler).
    virtual void attach(MyApp *app) const = 0;
    // Makes the splash screen's state under `parent` and starts it (launch at
    // login, the wait, the renewal of a stored session); `go` is told where
    // the user goes next.
    virtual SplashScreenState *startSplash(QObject *parent, std::function<void(SplashRoute)> go) const = 0;
    // The page a route of the splash screen opens.
    virtual QWidget *page(SplashRoute route) const = 0;

    // The part, loaded the first time it is asked for (and then given to the
    // running root view). The program cannot go on without it: when it
    // cannot be loaded, the file and the loader's reason are written to the
    // console and shown in a message box over the window, and the program
    // ends with status 1; null is returned meanwhile.
    static const AfterFirstFrame *load();
    // The part where it is there already, else null.
    static const AfterFirstFrame *loaded();
};

// libAppAfterFirstFrame.so's entry point.
extern "C" Q_DECL_EXPORT const AfterFirstFrame *ulvo_after_first_frame();
