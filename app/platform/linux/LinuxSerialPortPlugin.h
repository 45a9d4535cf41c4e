#pragma once

#include "platform/api/SerialPortPlugin.h"

// App calls libserialport directly; the plugin asks the platform services'
// library (which links it) for its version.
class LinuxSerialPortPlugin : public SerialPortPlugin
{
public:
    bool isLibraryAvailable() const override;
    QString libraryVersion() const override;
};
