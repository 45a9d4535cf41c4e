#pragma once

// Loads pictures by address for NetworkImage, one request per address at a
// time, and keeps the last ones in memory: a cache bounded by the bytes it
// holds (decoded pixels plus, for animations, the encoded file), least
// recently used dropped first.
//
// Only addresses of the program's own picture hosts are asked
// (PictureSources); any other fails at once. Answers are read through the
// shared HttpExchange and the network manager of the program (bounded, with
// the size cap and the time-out, over the kept-alive connections).
//
// A picture's own size is read from its file's header; one larger than maxDecodedSide is decoded at the size it is
// asked for, the decoder scaling while it reads (QImageReader::
// setScaledSize), so that a picture far larger than it is shown, even one
// past the decoder's allocation limit when whole, costs only what is shown.
// The long side never exceeds maxDecodedSide. An
// animated picture (a GIF of several frames) keeps its encoded bytes as well,
// for NetworkImage to play.
//
// An answer that is no picture the program can decode is remembered as
// broken (with its size when the header told it) and not asked again; a
// failed load (no connection, an error status, a time-out) is remembered for
// a short while so that redraws do not ask again at once; after that the
// next use retries.

#include <QCache>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QIODevice;
class QNetworkReply;

class NetworkImageLoader : public QObject
{
    Q_OBJECT
public:
    // Bytes the cache may hold at most.
    static constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
    static constexpr int maxDecodedSide = 1600;
    static constexpr int failureMemoryMs = 30'000;
    static constexpr qsizetype keptUnusedBytes = 256 * 256 * 4;

    // One decoded picture.
    struct Picture
    {
        QImage image;        // the first frame, at the size it was decoded at
        QSize naturalSize;   // the picture's own size in pixels (also of a broken one, when known)
        QByteArray animation; // the encoded file when it has several frames, else empty

        bool isNull() const { return image.isNull(); }
        bool isAnimated() const { return !animation.isEmpty(); }
        qsizetype cost() const { return image.sizeInBytes() + animation.size() + 1; }
    };

    // The loader of the application (created on first use, owned by the
    // application object).
    static NetworkImageLoader &instance();

    // The size a picture of `natural` size is decoded at for a place of
    // `box` (device pixels; invalid: as large as it may be): whole up to
    // maxDecodedSide, else scaled with `mode` to the box when that is
    // smaller, the long side at most maxDecodedSide.
    static QSize decodedSize(QSize natural, QSize box, Qt::AspectRatioMode mode);
    // Decodes the bytes of a picture file for a place of `box` (a null
    // picture when they are not one; its natural size is kept when the
    // header was readable).
    static Picture decode(const QByteArray &bytes, QSize box = {},
                          Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);
    // A local picture file, decoded for a place of `box`.
    static Picture decodeFile(const QString &path, QSize box);

    // The picture when it is in memory, decoded large enough for `box` (a
    // null image otherwise).
    QImage cached(const QString &url) const;
    Picture cachedPicture(const QString &url, QSize box = {},
                          Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding) const;
    // Whether the address is not to be asked now: it is no picture host's,
    // its answer was no picture, or its last load failed a moment ago.
    bool recentlyFailed(const QString &url) const;
    // The picture's own size when a load told it (also for a broken one).
    QSize naturalSize(const QString &url) const;
    // Starts a load unless one is running, the picture is in memory large
    // enough for `box`, or the address is not to be asked now; finished()
    // tells the outcome.
    void load(const QString &url, QSize box = {}, Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);
    // The picture at the address, from memory or loaded; a null picture when
    // it cannot be had.
    QCoro::Task<Picture> picture(QString url, QSize box = {},
                                 Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);

    // Forgets every picture and failure and starts over with the default
    // bound. The loads on their way are forgotten too: each
    // is cancelled at once (HttpExchange::cancel), finished() telling that it
    // gave no picture, and nothing of it is kept or delivered afterwards.
    void clear();

    // The loads on their way end with the loader.
    ~NetworkImageLoader() override;
    // Drops the pictures that nothing shows any more (the cache holds their
    // only copy), except small ones (a person's picture, an icon: at most
    // keptUnusedBytes decoded), which the next page is likely to show again.
    // Broken and failed addresses stay remembered.
    void releaseUnused();
    // Once `page` is gone (a page that is left, with every picture widget
    // of it): releases the unused pictures and gives the freed memory back.
    static void releaseUnusedWhenGone(QObject *page);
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
    QCoro::Task<> fetch(QString url, QSize box, Qt::AspectRatioMode mode);
    static Picture decodeFrom(QIODevice &device, QSize box, Qt::AspectRatioMode mode, const QByteArray *bytes);

    // Decoded pictures, and broken ones (a null image).
    mutable QCache<QString, Picture> m_cache{cacheBytes};
    QHash<QString, QDateTime> m_failures;
    // The loads on their way, with their replies.
    QHash<QString, QPointer<QNetworkReply>> m_loading;
    // Counts clear()s: a load started before the last one is forgotten.
    quint64 m_clears = 0;
    int m_requestCount = 0;
};
