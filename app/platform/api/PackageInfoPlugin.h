#pragma once

#include "platform/api/PackageInfo.h"
#include "platform/api/PluginRegistry.h"

#include <QCoroTask>

class PackageInfoPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("package_info"); }

    virtual QCoro::Task<PackageInfo> fromPlatform() = 0;
};
