/*
 * Location counts as enabled only when the services library loads and offers a position source.
 */
#include "platform/linux/LinuxGeolocationPlugin.h"

#include "platform/linux/PlatformServicesLibrary.h"

bool LinuxGeolocationPlugin::isLocationServiceEnabled() const
{
    const PlatformServicesLibrary *library = PlatformServicesLibrary::instance();
    return library && library->hasPositionSource();
}
