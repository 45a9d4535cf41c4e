#include "TestSupport.h"

#include "AwaitTask.h"
#include "FakeCommunity.h"
#include "global/LocalStorageService.h"
#include "networking/HttpExchange.h"
#include "widgets/NetworkImageLoader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QtGlobal>

LocalBackend::LocalBackend()
    : m_backend(std::make_unique<FakeBackend>())
    , m_assistant(std::make_unique<FakeAssistant>())
{
    const int port = m_backend->start();
    qputenv("ULVO_SERVER_SCHEME", "http");
    qputenv("ULVO_SERVER_HOST", "127.0.0.1");
    qputenv("ULVO_API_PORT", QByteArray::number(port));
    // The stand-in Places service, icon server and GIPHY live on the same port.
    const QByteArray root = "http://127.0.0.1:" + QByteArray::number(port) + "/";
    qputenv("ULVO_PLACES_BASE_URL", root);
    qputenv("ULVO_WEATHER_ICON_BASE_URL", root);
    qputenv("ULVO_GIPHY_BASE_URL", root);
    qputenv("ULVO_GIPHY_MEDIA_HOSTS", root + "giphy-media/");
    qputenv("ULVO_ASSISTANT_PORT", QByteArray::number(m_assistant->start()));
    qputenv("ULVO_ASSISTANT_ACCOUNT_ID", QByteArray::number(FakeCommunity::assistantAccountId));
}

LocalBackend::~LocalBackend()
{
    // Each kept-alive connection holds one of the servers' workers until it
    // closes: the clients close theirs (the picture loader's old client when
    // its deferred delete runs) so that the servers stop at once. Answers
    // still on their way are cancelled first, their waiters failing: left
    // waiting, they would never resume once the connections are gone.
    if (QCoreApplication::instance()) {
        HttpExchange::closeConnections(HttpExchange::manager());
        NetworkImageLoader::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_assistant->stop();
    m_backend->stop();
}

FakeUser LocalBackend::user(const std::string &username)
{
    std::lock_guard lock(m_backend->dataMutex());
    for (const auto &candidate : m_backend->users())
        if (candidate.username == username)
            return candidate;
    qFatal("no user %s", username.c_str());
}

FakeUser LocalBackend::signIn(const std::string &username)
{
    const FakeUser account = user(username);
    storeSession(QString::number(account.userId), account.token);
    return account;
}

void storeSession(const QString &userId, const std::string &token)
{
    if (!userId.isNull())
        awaitTask(LocalStorageService::setUserId(userId));
    awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(token)));
}

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}
