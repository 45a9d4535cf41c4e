#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The settings of the build (cmake/Settings.cmake). Each value may be
// overridden at run time by an environment variable of the same name, so that
// the demo and the tests point every address at this machine.
class Settings
{
public:
    // The raw value: the environment variable when it is set, else the build's default.
    static QString value(const char *name);

    static QString serverScheme();
    static QString serverHost();
    static int apiPort();
    static int assistantPort();
    // Transfer time-out of one request, in milliseconds.
    static int httpTimeoutMs();
    // The largest answer body read from a server, in bytes (16 MB by default).
    static qint64 maxAnswerBytes();

    // "scheme://host:8080/api/" — the root of every relative REST request.
    static QString apiBaseUrl();
    // "scheme://host:8080/" — the server itself (pictures, weather forecast).
    static QString serverBaseUrl();
    // "scheme://host:4101/" — the assistant service.
    static QString assistantBaseUrl();

    static QString authEmulatorHost();
    static int authEmulatorPort();

    static QString placesBaseUrl();
    static QString placesApiKey();
    static QString giphyBaseUrl();
    static QString giphyApiKey();
    // The roots of the addresses that GIFs and stickers are fetched from
    // (GIPHY's media hosts); pictures at any other address are not fetched.
    static QStringList giphyMediaHosts();
    static QString weatherIconBaseUrl();
    static QString assistantAccountId();
    static QString connectivityTargets();
    static QString virtualPorts();
    // The page of the physical-activity and sedentary-behaviour guidelines
    // that the sedentary-time page links to.
    static QString sedentaryGuidelinesUrl();

    // The Firebase option sets: the default set (every platform but macOS)...
    static QString firebaseApiKey();
    static QString firebaseAppId();
    static QString firebaseMessagingSenderId();
    static QString firebaseProjectId();
    static QString firebaseAuthDomain();
    static QString firebaseDatabaseUrl();
    static QString firebaseStorageBucket();
    static QString firebaseMeasurementId();
    // ...and the macOS set.
    static QString firebaseMacosApiKey();
    static QString firebaseMacosAppId();
    static QString firebaseMacosMessagingSenderId();
    static QString firebaseMacosProjectId();
    static QString firebaseMacosAuthDomain();
};
