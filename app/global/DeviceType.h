#pragma once

// Which operating system the program runs on; each flag is worked out once,
// on first use.
class DeviceType
{
public:
    DeviceType() = delete;

    static bool isWindows();
    static bool isLinux();
    static bool isIOS();
    static bool isAndroid();
    // Android or iOS.
    static bool isMobile();
};
