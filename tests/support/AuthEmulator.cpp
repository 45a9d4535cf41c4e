/*
 * Talks to the emulator over HTTP at the address read from its state file: send makes one request
 * and gives back the body, verificationCodes lists the SMS codes, and the code lookups scan that
 * list. Each call reads the address file again, and awaitTask runs an event loop until the reply
 * is in.
 */
#include "AuthEmulator.h"

#include "AwaitTask.h"

#include "platform/linux/LinuxFirebaseCorePlugin.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtGlobal>

namespace {

QCoro::Task<QByteArray> send(QByteArray verb, QString path)
{
    QNetworkAccessManager network;
    // address() is read at every request, so an address written later is picked up.
    QNetworkRequest request(QUrl(QStringLiteral("http://") + AuthEmulator::address() + path));
    // The reply is owned here and deleted when the coroutine ends; the manager lives in the same
    // frame as long as the reply.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb));
    co_await reply.get();
    co_return reply->readAll();
}

QJsonArray verificationCodes()
{
    const QByteArray body = awaitTask(
        send("GET", QStringLiteral("/emulator/v1/projects/%1/verificationCodes").arg(AuthEmulator::projectId())));
    // An unparsable body or a missing key gives an empty array, so the lookups then find nothing.
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("verificationCodes")).toArray();
}

} // namespace

QString AuthEmulator::address()
{
    QFile file(qEnvironmentVariable("ULVO_AUTH_EMULATOR_STATE") + QStringLiteral("/address"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString address = QString::fromUtf8(file.readAll()).trimmed();
    // Each successful read also sets ULVO_AUTH_EMULATOR to the address.
    qputenv("ULVO_AUTH_EMULATOR", address.toUtf8());
    return address;
}

QString AuthEmulator::host()
{
    return address().section(QLatin1Char(':'), 0, 0);
}

int AuthEmulator::port()
{
    return address().section(QLatin1Char(':'), 1, 1).toInt();
}

std::shared_ptr<LinuxFirebaseAuthPlugin> AuthEmulator::client()
{
    auto core = std::make_shared<LinuxFirebaseCorePlugin>();
    FirebaseOptions options;
    options.projectId = projectId();
    options.appId = QStringLiteral("1:0:web:0");
    // The core app is initialized before the auth client is made on it, and the client is pointed
    // at the emulator before it is returned.
    awaitTask(core->initializeApp(options));
    auto auth = std::make_shared<LinuxFirebaseAuthPlugin>(core);
    awaitTask(auth->useAuthEmulator(host(), port()));
    return auth;
}

QString AuthEmulator::codeFor(const QString &sessionInfo)
{
    // The first entry with this session info wins.
    for (const QJsonValue &entry : verificationCodes()) {
        if (entry[QStringLiteral("sessionInfo")].toString() == sessionInfo)
            return entry[QStringLiteral("code")].toString();
    }
    return {};
}

QString AuthEmulator::lastCodeTo(const QString &phoneNumber)
{
    QString code;
    for (const QJsonValue &entry : verificationCodes()) {
        // Later matches overwrite earlier ones, so the code kept is the last in the emulator's
        // list order.
        if (entry[QStringLiteral("phoneNumber")].toString() == phoneNumber)
            code = entry[QStringLiteral("code")].toString();
    }
    return code;
}

int AuthEmulator::codeCount(const QString &phoneNumber)
{
    int count = 0;
    for (const QJsonValue &entry : verificationCodes())
        count += entry[QStringLiteral("phoneNumber")].toString() == phoneNumber;
    return count;
}

void AuthEmulator::reset()
{
    awaitTask(send("DELETE", QStringLiteral("/emulator/v1/projects/%1/accounts").arg(projectId())));
}
