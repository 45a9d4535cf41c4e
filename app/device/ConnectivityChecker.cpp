#include "device/ConnectivityChecker.h"

#include "global/Settings.h"
#include "networking/ReplyWait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>


ConnectivityChecker::ConnectivityChecker(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(defaultCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

ConnectivityChecker::~ConnectivityChecker() = default;

ConnectivityChecker &ConnectivityChecker::instance()
{
    // Owned by the application, so that a probe still on its way ends with
    // it; a new application gets a new checker.
    static QPointer<ConnectivityChecker> checker;
    if (!checker)
        checker = new ConnectivityChecker(QCoreApplication::instance());
    return *checker;
}

QList<QPair<QString, int>> ConnectivityChecker::parseTargets(const QString &text)
{
    QList<QPair<QString, int>> result;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString &entry : text.split(separators, Qt::SkipEmptyParts)) {
        const int colon = entry.lastIndexOf(u':');
        if (colon <= 0)
            continue;
        QString host = entry.left(colon);
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        bool ok = false;
        const int port = entry.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535 || host.isEmpty())
            continue;
        result.append({host, port});
    }
    return result;
}

QList<QPair<QString, int>> ConnectivityChecker::targets()
{
    const QList<QPair<QString, int>> configured = parseTargets(Settings::connectivityTargets());
    if (!configured.isEmpty())
        return configured;
    return {{Settings::serverHost(), Settings::apiPort()}};
}

QCoro::Task<bool> ConnectivityChecker::hasConnection()
{
    const int timeoutMs = m_timeoutMs;
    for (const auto &[host, port] : targets()) {
        const QPointer<QTcpSocket> socket = new QTcpSocket(this);
        socket->connectToHost(host, quint16(port));
        // Resumes from the event loop once the socket has connected, failed
        // or run out of time, or once it is gone: a probe's socket is a child
        // of its checker, so a probe still waiting ends with the checker
        // rather than outliving it with its whole chain of callers.
        co_await ReplyWait::connection(socket, timeoutMs);
        if (!socket)
            co_return false; // gone with the checker
        const bool connected = socket->state() == QAbstractSocket::ConnectedState;
        socket->abort();
        socket->deleteLater();
        if (connected)
            co_return true;
    }
    co_return false;
}

void ConnectivityChecker::startWatching()
{
    if (m_watchers++ > 0)
        return;
    m_lastStatus.reset();
    m_timer.start();
    tick();
}

void ConnectivityChecker::stopWatching()
{
    if (m_watchers == 0 || --m_watchers > 0)
        return;
    m_timer.stop();
}

QCoro::Task<void> ConnectivityChecker::tick()
{
    if (m_probing)
        co_return; // the previous probe is still waiting for its time-out
    m_probing = true;
    QPointer<ConnectivityChecker> self(this);
    const bool connected = co_await hasConnection();
    if (!self)
        co_return;
    m_probing = false;
    if (m_watchers == 0)
        co_return;
    if (m_lastStatus != connected) {
        m_lastStatus = connected;
        emit statusChanged(connected);
    }
}
