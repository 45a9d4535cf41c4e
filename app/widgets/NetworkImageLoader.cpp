#include "widgets/NetworkImageLoader.h"

#include "global/Settings.h"
#include "networking/HttpExchange.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QImageReader>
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

NetworkImageLoader::Picture NetworkImageLoader::decode(const QByteArray &bytes)
{
    Picture picture;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (natural.isValid() && (natural.width() > maxDecodedSide || natural.height() > maxDecodedSide))
        reader.setScaledSize(natural.scaled(maxDecodedSide, maxDecodedSide, Qt::KeepAspectRatio));
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    picture.image = reader.read();
    if (picture.image.isNull())
        return {};
    picture.naturalSize = natural.isValid() ? natural : picture.image.size();
    // A decoder that cannot say how many frames it has (imageCount 0) is
    // asked for a second one.
    if (animated && (reader.imageCount() > 1 || reader.canRead()))
        picture.animation = bytes;
    return picture;
}

QImage NetworkImageLoader::cached(const QString &url) const
{
    if (const Picture *picture = m_cache.object(url))
        return picture->image;
    return {};
}

NetworkImageLoader::Picture NetworkImageLoader::cachedPicture(const QString &url) const
{
    if (const Picture *picture = m_cache.object(url))
        return *picture;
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
    m_cache.setMaxCost(cacheBytes);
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
    Picture picture;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        picture = decode(reply->readAll());
    if (!self)
        co_return;
    m_loading.remove(url);
    if (picture.isNull()) {
        m_failures.insert(url, QDateTime::currentDateTimeUtc());
    } else {
        m_failures.remove(url);
        // A picture larger than the whole cache is handed out but not kept.
        const qsizetype cost = picture.cost();
        if (cost <= m_cache.maxCost())
            m_cache.insert(url, new Picture(picture), cost);
    }
    emit finished(url, picture);
}
