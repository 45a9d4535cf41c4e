#pragma once

#include "platform/api/PackageInfo.h"

// What the program's package says of itself (set by the build).
class HostPackage
{
public:
    HostPackage() = delete;
    static PackageInfo info();
};
