#pragma once

#include <QString>

// What the application's package says of itself.
struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
};
