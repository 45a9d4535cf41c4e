// The desktop host program: opens the main window, registers the platform
// services and runs App in the window.

#include "AppViewController.h"
#include "HostPackage.h"
#include "HostStartup.h"
#include "QuitOnSignal.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLibrary>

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

    // Slow first steps run beside the window's start-up: reading App's
    // library with everything it links (the view controller's own load then
    // finds it loaded, or waits for it), and reading the font configuration
    // and the image plugins' catalogue, which the first text measured and the
    // first picture read would otherwise do in the middle of the first frame.
    std::jthread appPreload([] {
        QLibrary library(AppViewController::defaultAppLibraryPath());
        library.setLoadHints(QLibrary::PreventUnloadHint);
        library.load();
    });
    std::jthread fontWarmUp([] {
        QFontDatabase::families();
        QFontMetrics(QApplication::font()).height();
        QImageReader::supportedImageFormats(); // the image plugins' catalogue
    });

    QuitOnSignal quitOnSignal;
    HostStartup startup;
    QObject::connect(&instance, &SingleInstance::showRequested, &startup, &HostStartup::showWindow);
    if (!startup.start())
        return 1;
    return app.exec();
}
