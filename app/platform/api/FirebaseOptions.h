#pragma once

#include <QString>

// The options a Firebase app is initialised with. The macOS set leaves the
// last three empty.
struct FirebaseOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString databaseURL;
    QString storageBucket;
    QString measurementId;

    bool operator==(const FirebaseOptions &) const = default;
};
