#pragma once

// The device's position and the permission to read it: what the live page's
// weather needs of the platform's geolocation service. QtPositionSource is
// the platform's; tests use a fake.

#include <QCoroTask>

class PositionSource
{
public:
    enum class Permission {
        Denied,        // not allowed; a request may still allow it
        DeniedForever, // not allowed, and a request no longer asks
        WhileInUse,    // allowed while the app is in use
        Always,        // allowed at all times
    };

    struct Position
    {
        double latitude = 0;
        double longitude = 0;
    };

    virtual ~PositionSource() = default;

    // Whether the platform's location services are switched on.
    virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
    // The current permission, without asking the user.
    virtual QCoro::Task<Permission> checkPermission() = 0;
    // Asks for the permission (the system may ask the user) and gives the answer.
    virtual QCoro::Task<Permission> requestPermission() = 0;
    // The device's current position at the service's default accuracy; raises
    // PositionError when none can be had.
    virtual QCoro::Task<Position> getCurrentPosition() = 0;
};
