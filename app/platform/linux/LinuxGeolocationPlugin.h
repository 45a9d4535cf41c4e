#pragma once

#include "platform/api/GeolocationPlugin.h"

// Geolocation over Qt Positioning (through the platform services' library).
class LinuxGeolocationPlugin : public GeolocationPlugin
{
public:
    bool isLocationServiceEnabled() const override;
};
