#pragma once

// A position source whose answers a test sets; it counts the calls.

#include "platform/PositionSource.h"

#include <optional>

class FakePositionSource : public PositionSource
{
public:
    struct Script
    {
        bool serviceEnabled = true;
        Permission permission = Permission::WhileInUse;
        // What a permission request answers (the same permission when empty).
        std::optional<Permission> afterRequest;
        // The device's position; none makes getCurrentPosition fail.
        std::optional<Position> position = Position{51.5074, -0.1278};
    };

    explicit FakePositionSource(Script script)
        : m_script(script)
    {
    }

    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<Permission> checkPermission() override;
    QCoro::Task<Permission> requestPermission() override;
    QCoro::Task<Position> getCurrentPosition() override;

    // Calls seen by all fakes since the last reset (the state owns its source).
    struct Calls
    {
        int checks = 0;
        int requests = 0;
        int positions = 0;
    };
    static Calls &calls();

private:
    Script m_script;
};
