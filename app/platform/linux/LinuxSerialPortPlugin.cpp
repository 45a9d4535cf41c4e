/*
 * The serial-port library counts as available exactly when the services library loads and reports
 * a non-empty version.
 */
#include "platform/linux/LinuxSerialPortPlugin.h"

#include "platform/linux/PlatformServicesLibrary.h"

bool LinuxSerialPortPlugin::isLibraryAvailable() const
{
    return !libraryVersion().isEmpty();
}

QString LinuxSerialPortPlugin::libraryVersion() const
{
    const PlatformServicesLibrary *library = PlatformServicesLibrary::instance();
    return library ? library->serialPortVersion() : QString();
}
