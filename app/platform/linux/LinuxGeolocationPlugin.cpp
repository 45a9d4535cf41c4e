#include "platform/linux/LinuxGeolocationPlugin.h"

#include <QGeoPositionInfoSource>

bool LinuxGeolocationPlugin::isLocationServiceEnabled() const
{
    return !QGeoPositionInfoSource::availableSources().isEmpty();
}
