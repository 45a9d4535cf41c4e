#pragma once

// Loads pictures by address for NetworkImage, one request per address at a
// time, and keeps the last ones in memory: a cache bounded by the bytes it
// holds (decoded pixels plus, for animations, the encoded file), least
// recently used dropped first. A picture larger than maxDecodedSide on its
// long side is decoded scaled down to it; its natural size is kept. An
// animated picture (a GIF of several frames) keeps its encoded bytes as well,
// for NetworkImage to play.
//
// A failed load is remembered for a short while so that redraws do not ask
// again at once; after that the next use retries.

#include <QCache>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QNetworkAccessManager;

class NetworkImageLoader : public QObject
{
    Q_OBJECT
public:
    // Bytes the cache may hold at most.
    static constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
    static constexpr int maxDecodedSide = 1600;
    static constexpr int failureMemoryMs = 30'000;

    // One decoded picture.
    struct Picture
    {
        QImage image;        // the first frame (scaled down when it was large)
        QSize naturalSize;   // the picture's own size in pixels
        QByteArray animation; // the encoded file when it has several frames, else empty

        bool isNull() const { return image.isNull(); }
        bool isAnimated() const { return !animation.isEmpty(); }
        qsizetype cost() const { return image.sizeInBytes() + animation.size(); }
    };

    // The loader of the application (created on first use, owned by the
    // application object).
    static NetworkImageLoader &instance();

    // Decodes the bytes of a picture file (a null picture when they are not one).
    static Picture decode(const QByteArray &bytes);

    // The picture when it is in memory (a null image otherwise).
    QImage cached(const QString &url) const;
    Picture cachedPicture(const QString &url) const;
    // Whether the last load of the address failed (and is still remembered).
    bool recentlyFailed(const QString &url) const;
    // Starts a load unless one is running, the picture is cached, or the
    // address failed a moment ago; finished() tells the outcome.
    void load(const QString &url);

    // Forgets every picture and failure and starts over with a new client
    // and the default bound.
    void clear();
    int requestCount() const { return m_requestCount; }
    // Loads still waiting for their answer.
    int pendingCount() const { return int(m_loading.size()); }
    // Changes the cache's bound (tests and benchmarks); pictures beyond it go.
    void setCacheLimit(qsizetype bytes) { m_cache.setMaxCost(bytes); }
    qsizetype cacheLimit() const { return m_cache.maxCost(); }
    // Bytes the cache holds now, and pictures in it.
    qsizetype cachedBytes() const { return m_cache.totalCost(); }
    int cachedCount() const { return int(m_cache.count()); }

signals:
    // The picture is null when the load failed.
    void finished(const QString &url, const NetworkImageLoader::Picture &picture);

private:
    explicit NetworkImageLoader(QObject *parent);
    QCoro::Task<> fetch(QString url);

    std::shared_ptr<QNetworkAccessManager> m_network;
    mutable QCache<QString, Picture> m_cache{cacheBytes};
    QHash<QString, QDateTime> m_failures;
    QSet<QString> m_loading;
    int m_requestCount = 0;
};
