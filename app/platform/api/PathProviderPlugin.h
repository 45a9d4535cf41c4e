#pragma once

// Well-known folders of the user.

#include "platform/api/PluginRegistry.h"

class PathProviderPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("path_provider"); }

    // The user's documents folder (absolute, without a trailing slash).
    virtual QString documentsDirectory() const = 0;
};
