/*
 * Returns the package information given at construction, unchanged, on every call.
 */
#include "platform/linux/LinuxPackageInfoPlugin.h"

LinuxPackageInfoPlugin::LinuxPackageInfoPlugin(PackageInfo info)
    : m_info(std::move(info))
{
}

QCoro::Task<PackageInfo> LinuxPackageInfoPlugin::fromPlatform()
{
    co_return m_info;
}
