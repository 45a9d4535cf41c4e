#pragma once

// App's entry point. The host's view controller calls ulvo_app_main once, on
// the UI thread, after the platform services have been registered.

#include <QCoroTask>
#include <QtGlobal>

class AppView;

// Prepares the window, launch at login and Firebase, then runs the root view
// MyApp in the view. A step that fails stops start-up there (one line on the
// debug console); nothing awaits the task.
QCoro::Task<void> appMain(AppView *view);

// Puts the root view into the view.
void runApp(AppView *view);

extern "C" Q_DECL_EXPORT void ulvo_app_main(AppView *view);
