#pragma once

// Loads pictures by address for NetworkImage, one request per address at a
// time, and keeps the last ones in memory (a small cache, least recently used
// dropped first). A failed load is remembered for a short while so that
// redraws do not ask again at once; after that the next use retries.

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
    static constexpr int cacheSize = 64;       // pictures kept
    static constexpr int failureMemoryMs = 30'000;

    // The loader of the application (created on first use, owned by the
    // application object).
    static NetworkImageLoader &instance();

    // The picture when it is in memory (a null image otherwise).
    QImage cached(const QString &url) const;
    // Whether the last load of the address failed (and is still remembered).
    bool recentlyFailed(const QString &url) const;
    // Starts a load unless one is running, the picture is cached, or the
    // address failed a moment ago; finished() tells the outcome.
    void load(const QString &url);

    // Forgets every picture and failure and starts over with a new client.
    void clear();
    int requestCount() const { return m_requestCount; }
    // Loads still waiting for their answer.
    int pendingCount() const { return int(m_loading.size()); }

signals:
    // The image is null when the load failed.
    void finished(const QString &url, const QImage &image);

private:
    explicit NetworkImageLoader(QObject *parent);
    QCoro::Task<> fetch(QString url);

    std::shared_ptr<QNetworkAccessManager> m_network;
    mutable QCache<QString, QImage> m_cache{cacheSize};
    QHash<QString, QDateTime> m_failures;
    QSet<QString> m_loading;
    int m_requestCount = 0;
};
