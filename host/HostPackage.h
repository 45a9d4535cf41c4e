#pragma once

#include "platform/api/PackageInfo.h"

// What the program's package says of itself (set by the build).
class HostPackage
{
public:
    HostPackage() = delete;
    static PackageInfo info();
    // Gives the application the package's name, version and desktop file
    // (before the first window, and before anything reads settings).
    static void nameApplication();
};
