#pragma once

#include "platform/api/GeolocationPlugin.h"

// Geolocation over Qt Positioning.
class LinuxGeolocationPlugin : public GeolocationPlugin
{
public:
    bool isLocationServiceEnabled() const override;
};
