#include "widgets/NetworkImageLoader.h"

#include "global/MemoryRelease.h"
#include "global/OffThread.h"
#include "networking/FailureMessage.h"
#include "networking/HttpExchange.h"
#include "networking/PictureSources.h"
#include "widgets/ImageFormat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Whether a decoded picture is large enough for a place.
bool covers(const NetworkImageLoader::Picture &picture, QSize box, Qt::AspectRatioMode mode)
{
    if (picture.isNull() || !picture.naturalSize.isValid())
        return !picture.isNull();
    const QSize needed = NetworkImageLoader::decodedSize(picture.naturalSize, box, mode);
    return picture.image.width() >= needed.width() - 1 && picture.image.height() >= needed.height() - 1;
}

// Resumes with the outcome once the loader has finished an address, or
// without a picture when the loader goes first (with the application). (Direct
// connections, dropped as soon as one has served.)
class LoadFinished
{
public:
    LoadFinished(NetworkImageLoader *loader, QString url)
        : m_loader(loader)
        , m_url(std::move(url))
    {
    }

    bool await_ready() const { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        struct Waiting
        {
            QMetaObject::Connection finished;
            QMetaObject::Connection destroyed;
        };
        auto waiting = std::make_shared<Waiting>();
        waiting->finished = QObject::connect(
            m_loader, &NetworkImageLoader::finished, m_loader,
            [this, waiting, awaiting](const QString &url, const NetworkImageLoader::Picture &picture) {
                if (url != m_url)
                    return;
                QObject::disconnect(waiting->finished);
                QObject::disconnect(waiting->destroyed);
                m_picture = picture;
                awaiting.resume();
            });
        waiting->destroyed = QObject::connect(m_loader, &QObject::destroyed, [waiting, awaiting] {
            QObject::disconnect(waiting->finished);
            QObject::disconnect(waiting->destroyed);
            awaiting.resume();
        });
    }

    NetworkImageLoader::Picture await_resume() const { return m_picture; }

private:
    NetworkImageLoader *m_loader;
    QString m_url;
    NetworkImageLoader::Picture m_picture;
};

} // namespace

NetworkImageLoader &NetworkImageLoader::instance()
{
    static QPointer<NetworkImageLoader> loader;
    if (!loader)
        loader = new NetworkImageLoader(QCoreApplication::instance());
    return *loader;
}

NetworkImageLoader::NetworkImageLoader(QObject *parent)
    : QObject(parent)
{
}

QSize NetworkImageLoader::decodedSize(QSize natural, QSize box, Qt::AspectRatioMode mode)
{
    // Pictures up to maxDecodedSide are cheap to decode whole, and then
    // serve every place they are shown in.
    if (natural.width() <= maxDecodedSide && natural.height() <= maxDecodedSide)
        return natural;
    QSize size = natural;
    if (box.isValid() && !box.isEmpty()) {
        const QSize scaled = natural.scaled(box, mode);
        if (scaled.width() < natural.width() && scaled.height() < natural.height())
            size = scaled;
    }
    if (size.width() > maxDecodedSide || size.height() > maxDecodedSide)
        size = size.scaled(maxDecodedSide, maxDecodedSide, Qt::KeepAspectRatio);
    return size.expandedTo(QSize(1, 1));
}

NetworkImageLoader::Picture NetworkImageLoader::decodeFrom(QIODevice &device, QSize box, Qt::AspectRatioMode mode,
                                                           const QByteArray *bytes)
{
    Picture picture;
    QImageReader reader(&device);
    // (A file or buffer that is open: peek() leaves its position.)
    ImageFormat::readAs(reader, ImageFormat::ofData(device.peek(16)));
    const QSize natural = reader.size();
    if (natural.isValid() && !natural.isEmpty()) {
        picture.naturalSize = natural;
        const QSize size = decodedSize(natural, box, mode);
        if (size != natural)
            reader.setScaledSize(size);
    }
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    picture.image = reader.read();
    if (picture.image.isNull())
        return picture;
    if (!picture.naturalSize.isValid())
        picture.naturalSize = picture.image.size();
    // A decoder that cannot say how many frames it has (imageCount 0) is
    // asked for a second one.
    if (bytes && animated && (reader.imageCount() > 1 || reader.canRead()))
        picture.animation = *bytes;
    return picture;
}

NetworkImageLoader::Picture NetworkImageLoader::decode(const QByteArray &bytes, QSize box, Qt::AspectRatioMode mode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(buffer, box, mode, &bytes);
}

NetworkImageLoader::Picture NetworkImageLoader::decodeFile(const QString &path, QSize box)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeFrom(file, box, Qt::KeepAspectRatio, nullptr);
}

QImage NetworkImageLoader::cached(const QString &url) const
{
    return cachedPicture(url).image;
}

NetworkImageLoader::Picture NetworkImageLoader::cachedPicture(const QString &url, QSize box,
                                                             Qt::AspectRatioMode mode) const
{
    if (const Picture *picture = m_cache.object(url); picture && covers(*picture, box, mode))
        return *picture;
    return {};
}

bool NetworkImageLoader::recentlyFailed(const QString &url) const
{
    if (!PictureSources::isAllowed(url))
        return true;
    if (const Picture *picture = m_cache.object(url); picture && picture->isNull())
        return true; // broken
    const auto it = m_failures.constFind(url);
    return it != m_failures.constEnd() && it->msecsTo(QDateTime::currentDateTimeUtc()) < failureMemoryMs;
}

QSize NetworkImageLoader::naturalSize(const QString &url) const
{
    const Picture *picture = m_cache.object(url);
    return picture ? picture->naturalSize : QSize();
}

void NetworkImageLoader::load(const QString &url, QSize box, Qt::AspectRatioMode mode)
{
    if (url.isEmpty() || m_loading.contains(url) || !cachedPicture(url, box, mode).isNull() || recentlyFailed(url))
        return;
    m_loading.insert(url, nullptr);
    ++m_requestCount;
    fetch(url, box, mode);
}

QCoro::Task<NetworkImageLoader::Picture> NetworkImageLoader::picture(QString url, QSize box, Qt::AspectRatioMode mode)
{
    if (const Picture *known = m_cache.object(url); known && (known->isNull() || covers(*known, box, mode)))
        co_return *known;
    if (url.isEmpty() || recentlyFailed(url))
        co_return Picture{};
    load(url, box, mode);
    co_return co_await LoadFinished(this, url);
}

void NetworkImageLoader::clear()
{
    ++m_clears;
    const QHash<QString, QPointer<QNetworkReply>> loading = std::exchange(m_loading, {});
    m_cache.clear();
    m_cache.setMaxCost(cacheBytes);
    m_failures.clear();
    m_requestCount = 0;
    // Each load ends here and now: whoever waits for it is told that it gave
    // no picture, and its reply is ended (its late resumption then finds
    // itself forgotten).
    for (auto it = loading.cbegin(); it != loading.cend(); ++it)
        emit finished(it.key(), Picture{});
    for (const QPointer<QNetworkReply> &reply : loading) {
        if (reply)
            HttpExchange::cancel(*reply);
    }
}

NetworkImageLoader::~NetworkImageLoader()
{
    // The loads on their way end with the loader (their waiters are told
    // by its destruction); their replies belong to the shared client.
    ++m_clears;
    for (const QPointer<QNetworkReply> &reply : std::exchange(m_loading, {})) {
        if (reply)
            HttpExchange::cancel(*reply);
    }
}

void NetworkImageLoader::releaseUnused()
{
    // A picture on screen shares its pixels with the cache's copy; one the
    // cache alone holds is shown by nothing.
    const QList<QString> urls = m_cache.keys();
    for (const QString &url : urls) {
        const Picture *picture = m_cache.object(url);
        if (picture && !picture->isNull() && picture->image.isDetached()
            && picture->image.sizeInBytes() > keptUnusedBytes)
            m_cache.remove(url);
    }
}

void NetworkImageLoader::releaseUnusedWhenGone(QObject *page)
{
    if (!page)
        return;
    // Queued: the page's children (the picture widgets) are deleted after
    // the page's own destroyed signal.
    QObject::connect(page, &QObject::destroyed, &instance(), [] {
        QTimer::singleShot(0, &instance(), [] {
            instance().releaseUnused();
            MemoryRelease::releaseFreedMemory();
        });
    });
}

QCoro::Task<> NetworkImageLoader::fetch(QString url, QSize box, Qt::AspectRatioMode mode)
{
    QPointer<NetworkImageLoader> self(this);
    const quint64 clears = m_clears;
    HttpExchange::OwnedReply reply(HttpExchange::get(HttpExchange::manager(), HttpExchange::request(QUrl(url), {})));
    m_loading.insert(url, reply.get());
    Picture picture;
    bool answered = false;
    try {
        const HttpExchange::Answer answer = co_await HttpExchange::receive(reply.get());
        reply.reset();
        if (answer.status >= 200 && answer.status < 300) {
            answered = true;
            // Decoded on the pool: a large picture takes tens of
            // milliseconds, which the UI thread would spend between frames.
            auto decoding = [body = answer.body, box, mode] { return decode(body, box, mode); };
            picture = co_await OffThread(std::move(decoding));
        }
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
    if (!self)
        co_return;
    if (clears != m_clears)
        co_return; // forgotten by clear(), which ended it and told its waiters
    m_loading.remove(url);
    if (!answered) {
        m_failures.insert(url, QDateTime::currentDateTimeUtc());
    } else {
        m_failures.remove(url);
        // A picture larger than the whole cache is handed out but not kept;
        // a broken one costs next to nothing.
        const qsizetype cost = picture.cost();
        if (cost <= m_cache.maxCost())
            m_cache.insert(url, new Picture(picture), cost);
    }
    emit finished(url, picture);
}
