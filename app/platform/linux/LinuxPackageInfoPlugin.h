#pragma once

#include "platform/api/PackageInfoPlugin.h"

// The package information that the host program carries.
class LinuxPackageInfoPlugin : public PackageInfoPlugin
{
public:
    explicit LinuxPackageInfoPlugin(PackageInfo info);
    QCoro::Task<PackageInfo> fromPlatform() override;

private:
    PackageInfo m_info;
};
