/*
 * Answers each setting from the environment variable of the same name when it is set, otherwise
 * from the build's default table, and derives typed values from that text. Ports and the time-out
 * fall back to fixed numbers when the text is not an integer, base URLs get a trailing slash, and
 * server addresses are composed from scheme, host and port. Every call reads afresh, so a variable
 * changed at run time takes effect on the next call.
 */
#include "global/Settings.h"

#include "BuildSettings.h"

#include <QMap>
#include <QRegularExpression>
#include <QtGlobal>

namespace {
// Maps each name to the build's compiled default and is built once, on first use; a name not
// listed here yields an empty string from value().
const QMap<QString, const char *> &defaults()
{
    static const QMap<QString, const char *> map{
        {"ULVO_SERVER_SCHEME", BuildSettings::ULVO_SERVER_SCHEME},
        {"ULVO_SERVER_HOST", BuildSettings::ULVO_SERVER_HOST},
        {"ULVO_API_PORT", BuildSettings::ULVO_API_PORT},
        {"ULVO_ASSISTANT_PORT", BuildSettings::ULVO_ASSISTANT_PORT},
        {"ULVO_HTTP_TIMEOUT_MS", BuildSettings::ULVO_HTTP_TIMEOUT_MS},
        {"ULVO_MAX_ANSWER_BYTES", BuildSettings::ULVO_MAX_ANSWER_BYTES},
        {"ULVO_AUTH_EMULATOR", BuildSettings::ULVO_AUTH_EMULATOR},
        {"ULVO_PLACES_BASE_URL", BuildSettings::ULVO_PLACES_BASE_URL},
        {"ULVO_PLACES_API_KEY", BuildSettings::ULVO_PLACES_API_KEY},
        {"ULVO_GIPHY_BASE_URL", BuildSettings::ULVO_GIPHY_BASE_URL},
        {"ULVO_GIPHY_API_KEY", BuildSettings::ULVO_GIPHY_API_KEY},
        {"ULVO_GIPHY_MEDIA_HOSTS", BuildSettings::ULVO_GIPHY_MEDIA_HOSTS},
        {"ULVO_WEATHER_ICON_BASE_URL", BuildSettings::ULVO_WEATHER_ICON_BASE_URL},
        {"ULVO_ASSISTANT_ACCOUNT_ID", BuildSettings::ULVO_ASSISTANT_ACCOUNT_ID},
        {"ULVO_CONNECTIVITY_TARGETS", BuildSettings::ULVO_CONNECTIVITY_TARGETS},
        {"ULVO_VIRTUAL_PORTS", BuildSettings::ULVO_VIRTUAL_PORTS},
        {"ULVO_SEDENTARY_GUIDELINES_URL", BuildSettings::ULVO_SEDENTARY_GUIDELINES_URL},
        {"ULVO_FIREBASE_MACOS_API_KEY", BuildSettings::ULVO_FIREBASE_MACOS_API_KEY},
        {"ULVO_FIREBASE_MACOS_APP_ID", BuildSettings::ULVO_FIREBASE_MACOS_APP_ID},
        {"ULVO_FIREBASE_MACOS_MESSAGING_SENDER_ID", BuildSettings::ULVO_FIREBASE_MACOS_MESSAGING_SENDER_ID},
        {"ULVO_FIREBASE_MACOS_PROJECT_ID", BuildSettings::ULVO_FIREBASE_MACOS_PROJECT_ID},
        {"ULVO_FIREBASE_MACOS_AUTH_DOMAIN", BuildSettings::ULVO_FIREBASE_MACOS_AUTH_DOMAIN},
        {"ULVO_FIREBASE_API_KEY", BuildSettings::ULVO_FIREBASE_API_KEY},
        {"ULVO_FIREBASE_APP_ID", BuildSettings::ULVO_FIREBASE_APP_ID},
        {"ULVO_FIREBASE_MESSAGING_SENDER_ID", BuildSettings::ULVO_FIREBASE_MESSAGING_SENDER_ID},
        {"ULVO_FIREBASE_PROJECT_ID", BuildSettings::ULVO_FIREBASE_PROJECT_ID},
        {"ULVO_FIREBASE_AUTH_DOMAIN", BuildSettings::ULVO_FIREBASE_AUTH_DOMAIN},
        {"ULVO_FIREBASE_DATABASE_URL", BuildSettings::ULVO_FIREBASE_DATABASE_URL},
        {"ULVO_FIREBASE_STORAGE_BUCKET", BuildSettings::ULVO_FIREBASE_STORAGE_BUCKET},
        {"ULVO_FIREBASE_MEASUREMENT_ID", BuildSettings::ULVO_FIREBASE_MEASUREMENT_ID},
    };
    return map;
}

// The whole text must parse as a decimal int: empty, non-numeric or out-of-range text gives the
// fallback, e.g. "80x" gives 8080 for the API port.
int toInt(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

QString withSlash(QString url)
{
    if (!url.isEmpty() && !url.endsWith('/'))
        url += '/';
    return url;
}
} // namespace

QString Settings::value(const char *name)
{
    // A variable set to an empty string counts as set and overrides the default with empty text.
    if (qEnvironmentVariableIsSet(name))
        return qEnvironmentVariable(name);
    // Defaults are read as UTF-8; a name that is not in the table gives a null QString.
    const auto it = defaults().constFind(QString::fromLatin1(name));
    return it == defaults().cend() ? QString() : QString::fromUtf8(it.value());
}

QString Settings::serverScheme() { return value("ULVO_SERVER_SCHEME"); }
QString Settings::serverHost() { return value("ULVO_SERVER_HOST"); }
// The fallback applies only when the text does not parse, and that includes empty text.
int Settings::apiPort() { return toInt(value("ULVO_API_PORT"), 8080); }
int Settings::assistantPort() { return toInt(value("ULVO_ASSISTANT_PORT"), 4101); }
int Settings::httpTimeoutMs() { return toInt(value("ULVO_HTTP_TIMEOUT_MS"), 30000); }

qint64 Settings::maxAnswerBytes()
{
    // 16 MiB is used when the text is not a number or is negative; zero is accepted as it stands.
    constexpr qint64 fallback = 16 * 1024 * 1024;
    bool ok = false;
    const qint64 bytes = value("ULVO_MAX_ANSWER_BYTES").toLongLong(&ok);
    return ok && bytes >= 0 ? bytes : fallback;
}

QString Settings::serverBaseUrl()
{
    return QStringLiteral("%1://%2:%3/").arg(serverScheme(), serverHost()).arg(apiPort());
}

QString Settings::apiBaseUrl() { return serverBaseUrl() + QStringLiteral("api/"); }

QString Settings::assistantBaseUrl()
{
    return QStringLiteral("%1://%2:%3/").arg(serverScheme(), serverHost()).arg(assistantPort());
}

QString Settings::authEmulatorHost()
{
    const QString address = value("ULVO_AUTH_EMULATOR");
    // Splits at the last colon, so "localhost:9099" gives the host "localhost"; text without a
    // colon is taken whole as the host.
    const int colon = address.lastIndexOf(':');
    return colon < 0 ? address : address.left(colon);
}

int Settings::authEmulatorPort()
{
    const QString address = value("ULVO_AUTH_EMULATOR");
    const int colon = address.lastIndexOf(':');
    return colon < 0 ? 9099 : toInt(address.mid(colon + 1), 9099);
}

QString Settings::placesBaseUrl() { return withSlash(value("ULVO_PLACES_BASE_URL")); }
QString Settings::placesApiKey() { return value("ULVO_PLACES_API_KEY"); }
QString Settings::giphyBaseUrl() { return withSlash(value("ULVO_GIPHY_BASE_URL")); }
QString Settings::giphyApiKey() { return value("ULVO_GIPHY_API_KEY"); }

QStringList Settings::giphyMediaHosts()
{
    // Splits on runs of whitespace and commas and drops empty parts, so "a.com, b.com" gives two
    // hosts and an empty setting gives an empty list.
    return value("ULVO_GIPHY_MEDIA_HOSTS").split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}
QString Settings::weatherIconBaseUrl() { return withSlash(value("ULVO_WEATHER_ICON_BASE_URL")); }
QString Settings::assistantAccountId() { return value("ULVO_ASSISTANT_ACCOUNT_ID"); }
QString Settings::connectivityTargets() { return value("ULVO_CONNECTIVITY_TARGETS"); }
QString Settings::virtualPorts() { return value("ULVO_VIRTUAL_PORTS"); }
QString Settings::sedentaryGuidelinesUrl() { return value("ULVO_SEDENTARY_GUIDELINES_URL"); }

// Each option comes back as raw text; it is empty when the build default is empty and no variable
// overrides it.
QString Settings::firebaseApiKey() { return value("ULVO_FIREBASE_API_KEY"); }
QString Settings::firebaseAppId() { return value("ULVO_FIREBASE_APP_ID"); }
QString Settings::firebaseMessagingSenderId() { return value("ULVO_FIREBASE_MESSAGING_SENDER_ID"); }
QString Settings::firebaseProjectId() { return value("ULVO_FIREBASE_PROJECT_ID"); }
QString Settings::firebaseAuthDomain() { return value("ULVO_FIREBASE_AUTH_DOMAIN"); }
QString Settings::firebaseDatabaseUrl() { return value("ULVO_FIREBASE_DATABASE_URL"); }
QString Settings::firebaseStorageBucket() { return value("ULVO_FIREBASE_STORAGE_BUCKET"); }
QString Settings::firebaseMeasurementId() { return value("ULVO_FIREBASE_MEASUREMENT_ID"); }
QString Settings::firebaseMacosApiKey() { return value("ULVO_FIREBASE_MACOS_API_KEY"); }
QString Settings::firebaseMacosAppId() { return value("ULVO_FIREBASE_MACOS_APP_ID"); }
QString Settings::firebaseMacosMessagingSenderId() { return value("ULVO_FIREBASE_MACOS_MESSAGING_SENDER_ID"); }
QString Settings::firebaseMacosProjectId() { return value("ULVO_FIREBASE_MACOS_PROJECT_ID"); }
QString Settings::firebaseMacosAuthDomain() { return value("ULVO_FIREBASE_MACOS_AUTH_DOMAIN"); }
