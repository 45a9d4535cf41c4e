// The desktop host program: opens the main window, registers the platform
// services and runs App in the window.

#include "HostPackage.h"
#include "HostStartup.h"
#include "SingleInstance.h"

#include <QApplication>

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

    HostStartup startup;
    QObject::connect(&instance, &SingleInstance::showRequested, &startup, &HostStartup::showWindow);
    if (!startup.start())
        return 1;
    return app.exec();
}
