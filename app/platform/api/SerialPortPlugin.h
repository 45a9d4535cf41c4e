#pragma once

// The serial-port service: App calls libserialport directly; the plugin tells
// that the library is there.

#include "platform/api/PluginRegistry.h"

class SerialPortPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("serial_port"); }

    virtual bool isLibraryAvailable() const = 0;
    virtual QString libraryVersion() const = 0;
};
