/*
 * Answers each platform question once from QSysInfo and keeps the result in a function-local
 * static, so later calls return the stored flag.
 */
#include "global/DeviceType.h"

#include <QString>
#include <QSysInfo>

namespace {
const QString &productType()
{
    static const QString type = QSysInfo::productType();
    return type;
}
} // namespace

bool DeviceType::isWindows()
{
    static const bool value = productType() == QLatin1String("windows");
    return value;
}

bool DeviceType::isLinux()
{
    // Android also reports a Linux kernel, so it is excluded here.
    static const bool value = QSysInfo::kernelType() == QLatin1String("linux") && !isAndroid();
    return value;
}

bool DeviceType::isIOS()
{
    static const bool value = productType() == QLatin1String("ios");
    return value;
}

bool DeviceType::isAndroid()
{
    static const bool value = productType() == QLatin1String("android");
    return value;
}

bool DeviceType::isMobile()
{
    static const bool value = isAndroid() || isIOS();
    return value;
}
