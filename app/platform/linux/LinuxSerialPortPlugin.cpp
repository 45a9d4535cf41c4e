#include "platform/linux/LinuxSerialPortPlugin.h"

#include <libserialport.h>

bool LinuxSerialPortPlugin::isLibraryAvailable() const
{
    return sp_get_lib_version_string() != nullptr;
}

QString LinuxSerialPortPlugin::libraryVersion() const
{
    const char *version = sp_get_lib_version_string();
    return version ? QString::fromLatin1(version) : QString();
}
