/*
 * Turns the build's package macros into a PackageInfo, then copies its name, version and package
 * name into the application object along with a fixed organisation name.
 */
#include "HostPackage.h"

#include <QApplication>

PackageInfo HostPackage::info()
{
    return {QStringLiteral(ULVO_APP_NAME), QStringLiteral(ULVO_PACKAGE_NAME), QStringLiteral(ULVO_VERSION),
            QStringLiteral(ULVO_BUILD_NUMBER)};
}

void HostPackage::nameApplication()
{
    const PackageInfo package = info();
    QApplication::setApplicationName(package.appName);
    QApplication::setOrganizationName(QStringLiteral("Ulvo"));
    QApplication::setApplicationVersion(package.version);
    QApplication::setDesktopFileName(package.packageName);
}
