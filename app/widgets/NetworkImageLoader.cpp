#include "widgets/NetworkImageLoader.h"

#include "global/Settings.h"
#include "networking/HttpExchange.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

NetworkImageLoader &NetworkImageLoader::instance()
{
    static QPointer<NetworkImageLoader> loader;
    if (!loader)
        loader = new NetworkImageLoader(QCoreApplication::instance());
    return *loader;
}

NetworkImageLoader::NetworkImageLoader(QObject *parent)
    : QObject(parent)
    , m_network(std::make_shared<QNetworkAccessManager>())
{
}

QImage NetworkImageLoader::cached(const QString &url) const
{
    if (const QImage *image = m_cache.object(url))
        return *image;
    return {};
}

bool NetworkImageLoader::recentlyFailed(const QString &url) const
{
    const auto it = m_failures.constFind(url);
    return it != m_failures.constEnd() && it->msecsTo(QDateTime::currentDateTimeUtc()) < failureMemoryMs;
}

void NetworkImageLoader::load(const QString &url)
{
    if (url.isEmpty() || m_loading.contains(url) || m_cache.contains(url) || recentlyFailed(url))
        return;
    m_loading.insert(url);
    ++m_requestCount;
    fetch(url);
}

void NetworkImageLoader::clear()
{
    // A new client as well: the old one closes its kept-alive connections
    // once its last load is done.
    m_network = std::make_shared<QNetworkAccessManager>();
    m_cache.clear();
    m_failures.clear();
    m_requestCount = 0;
}

QCoro::Task<> NetworkImageLoader::fetch(QString url)
{
    QPointer<NetworkImageLoader> self(this);
    const std::shared_ptr<QNetworkAccessManager> network = m_network;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(Settings::httpTimeoutMs());
    std::unique_ptr<QNetworkReply> reply(network->get(request));
    HttpExchange::limitAnswerSize(reply.get()); // a larger picture fails to load
    co_await reply.get();
    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        image.loadFromData(reply->readAll());
    if (!self)
        co_return;
    m_loading.remove(url);
    if (image.isNull()) {
        m_failures.insert(url, QDateTime::currentDateTimeUtc());
    } else {
        m_failures.remove(url);
        m_cache.insert(url, new QImage(image));
    }
    emit finished(url, image);
}
