#include "main/AppMain.h"

#include "global/AppFonts.h"
#include "global/FirebaseOptionsDefault.h"
#include "global/Settings.h"
#include "main/MyApp.h"
#include "platform/LaunchAtLogin.h"
#include "platform/api/AppView.h"
#include "platform/api/FirebaseAuthPlugin.h"
#include "platform/api/FirebaseCorePlugin.h"
#include "platform/api/PackageInfoPlugin.h"
#include "platform/api/WindowFramePlugin.h"
#include "platform/api/WindowManagerPlugin.h"
#include "widgets/AppStyle.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <stdexcept>

namespace {

template <typename T>
std::shared_ptr<T> service(AppView *view)
{
    auto plugin = view->registry().get<T>();
    if (!plugin)
        throw std::runtime_error(QStringLiteral("the %1 service is not registered")
                                     .arg(T::pluginName())
                                     .toStdString());
    return plugin;
}
} // namespace

QCoro::Task<void> appMain(AppView *view)
{
    try {
        // 1. Binding the toolkit to the platform: the host has done it.

        // 2.
        co_await service<WindowManagerPlugin>(view)->ensureInitialized();

        // 3. Runs once the root view's first frame is drawn.
        auto frame = service<WindowFramePlugin>(view);
        //    On a screen with less room the window takes the screen's
        //    available area; a page that needs more room than that scrolls,
        //    so that no control is off screen.
        QPointer<AppView> guardedView = view;
        frame->doWhenWindowReady([frame, guardedView] {
            QWidget *window = guardedView ? guardedView->hostWindow() : nullptr;
            QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            const QSize size = MyApp::fittedWindowSize(screen ? screen->availableGeometry().size() : QSize());
            if (auto *app = qobject_cast<MyApp *>(guardedView ? guardedView->rootView() : nullptr))
                app->setDesignedWindowSize(MyApp::windowSize());
            frame->setMinSize(size);
            frame->setSize(size);
            frame->alignCenter();
            frame->show();
        });

        // 4.
        const PackageInfo packageInfo = co_await service<PackageInfoPlugin>(view)->fromPlatform();

        // 5.
        LaunchAtLogin::setup(packageInfo.appName, QCoreApplication::applicationFilePath());

        // 6.
        co_await service<FirebaseCorePlugin>(view)->initializeApp(firebaseOptionsDefault());

        // 7.
        co_await service<FirebaseAuthPlugin>(view)->useAuthEmulator(Settings::authEmulatorHost(),
                                                                    Settings::authEmulatorPort());

        // 8.
        runApp(view);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Start-up stopped:" << error.what();
    }
}

void runApp(AppView *view)
{
    view->setRootView(new MyApp);
}

extern "C" Q_DECL_EXPORT void ulvo_app_main(AppView *view)
{
    if (!view) {
        qWarning("Start-up stopped: no view to run in");
        return;
    }
    // Before anything is measured or drawn: the program's own font (the
    // face of the first frame, the title bar's; the splash screen registers
    // the others once it is on the screen), and focus marks for the keyboard
    // only.
    AppFonts::installFirstFrameFace();
    AppStyle::install();
    // Runs on by itself; nothing awaits it.
    appMain(view);
}
