#include "HostPackage.h"

PackageInfo HostPackage::info()
{
    return {QStringLiteral(ULVO_APP_NAME), QStringLiteral(ULVO_PACKAGE_NAME), QStringLiteral(ULVO_VERSION),
            QStringLiteral(ULVO_BUILD_NUMBER)};
}
