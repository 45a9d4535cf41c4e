#pragma once

// Whether this computer reaches the network that the app needs. A probe is a
// TCP connection to each target in turn (host:port, from the build setting
// ULVO_CONNECTIVITY_TARGETS, by default the back-end server's host and API
// port); the first connection that opens within the time-out counts as
// online. Public resolvers are not probed: a clinic network (or this machine)
// may reach the back end and nothing else.
//
// While at least one watcher is registered the checker probes every
// checkInterval, announces the first result and then every change.

#include <QCoroTask>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <optional>

class ConnectivityChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultCheckIntervalMs = 10'000;
    static constexpr int defaultTimeoutMs = 10'000;

    explicit ConnectivityChecker(QObject *parent = nullptr);
    ~ConnectivityChecker() override;

    // The one instance the app shares, with the default settings.
    static ConnectivityChecker &instance();

    // The targets to probe, parsed from the setting ("host:port" entries
    // separated by commas, semicolons or blanks; bad entries are skipped).
    static QList<QPair<QString, int>> targets();
    static QList<QPair<QString, int>> parseTargets(const QString &text);

    // One probe now: true when a target accepts a connection.
    QCoro::Task<bool> hasConnection();

    // Start and stop periodic probing; counted, so every startWatching needs
    // its stopWatching. The first probe runs at once.
    void startWatching();
    void stopWatching();
    bool isWatching() const { return m_watchers > 0; }

    // The last status announced (none before the first probe of a watch).
    std::optional<bool> lastStatus() const { return m_lastStatus; }

    int checkInterval() const { return m_timer.interval(); }
    void setCheckInterval(int ms) { m_timer.setInterval(ms); }
    int timeout() const { return m_timeoutMs; }
    void setTimeout(int ms) { m_timeoutMs = ms; }

signals:
    // The first status of a watch, then every change.
    void statusChanged(bool connected);

private:
    QCoro::Task<void> tick();

    QTimer m_timer;
    int m_timeoutMs = defaultTimeoutMs;
    int m_watchers = 0;
    bool m_probing = false;
    std::optional<bool> m_lastStatus;
};
