// The desktop host program: opens the main window, registers the platform
// services and runs App in the window.

#include "HostPackage.h"
#include "HostStartup.h"
#include "QuitOnSignal.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <thread>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const PackageInfo package = HostPackage::info();
    QApplication::setApplicationName(package.appName);
    QApplication::setOrganizationName(QStringLiteral("Ulvo"));
    QApplication::setApplicationVersion(package.version);
    QApplication::setDesktopFileName(package.packageName);

    SingleInstance instance;
    if (!instance.claim())
        return 0; // the running launch shows its window

    // Reading the font configuration, which the first text measured would
    // otherwise do in the middle of the first frame, runs beside the window's
    // start-up. (App's library is loaded by the view controller itself: a
    // second thread loading it only made the first one wait for that load.)
    std::jthread fontWarmUp([] {
        QFontDatabase::families();
        QFontMetrics(QApplication::font()).height();
    });

    QuitOnSignal quitOnSignal;
    HostStartup startup;
    QObject::connect(&instance, &SingleInstance::showRequested, &startup, &HostStartup::showWindow);
    if (!startup.start())
        return 1;
    return app.exec();
}
