#pragma once

// Geolocation of the computer.

#include "platform/api/PluginRegistry.h"

class GeolocationPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("geolocation"); }

    // Whether a position source exists on this computer.
    virtual bool isLocationServiceEnabled() const = 0;
};
