/*
 * Chooses at compile time which set of Firebase settings to return. The macOS set fills five
 * fields and leaves databaseURL, storageBucket and measurementId at their defaults, while the
 * other set fills all eight.
 */
#include "global/FirebaseOptionsDefault.h"

#include "global/Settings.h"

#include <QtGlobal>

namespace {
// Marked maybe_unused because, on each platform, one of the two builders is never called.
[[maybe_unused]] FirebaseOptions macosOptions()
{
    FirebaseOptions options;
    options.apiKey = Settings::firebaseMacosApiKey();
    options.appId = Settings::firebaseMacosAppId();
    options.messagingSenderId = Settings::firebaseMacosMessagingSenderId();
    options.projectId = Settings::firebaseMacosProjectId();
    options.authDomain = Settings::firebaseMacosAuthDomain();
    return options;
}

[[maybe_unused]] FirebaseOptions defaultOptions()
{
    FirebaseOptions options;
    options.apiKey = Settings::firebaseApiKey();
    options.appId = Settings::firebaseAppId();
    options.messagingSenderId = Settings::firebaseMessagingSenderId();
    options.projectId = Settings::firebaseProjectId();
    options.authDomain = Settings::firebaseAuthDomain();
    options.databaseURL = Settings::firebaseDatabaseUrl();
    options.storageBucket = Settings::firebaseStorageBucket();
    options.measurementId = Settings::firebaseMeasurementId();
    return options;
}
} // namespace

FirebaseOptions firebaseOptionsDefault()
{
#ifdef Q_OS_MACOS
    return macosOptions();
#else
    return defaultOptions();
#endif
}
