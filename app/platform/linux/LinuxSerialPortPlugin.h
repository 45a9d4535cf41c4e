#pragma once

#include "platform/api/SerialPortPlugin.h"

// libserialport is linked into the program; App calls it directly.
class LinuxSerialPortPlugin : public SerialPortPlugin
{
public:
    bool isLibraryAvailable() const override;
    QString libraryVersion() const override;
};
