#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray ShowRequest = "show\n";
const QByteArray Acknowledgement = "ok\n";
constexpr int AnswerWaitMs = 5000;

// The socket address for a path; false when the path is too long for one.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}
} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
{
}

SingleInstance::~SingleInstance()
{
    while (!m_connections.empty())
        closeConnection(m_connections.begin()->first);
    if (m_listener >= 0) {
        // Unlinked while still open: a launch that finds the socket closed
        // replaces it, and its socket must not be the one removed here.
        ::unlink(QFile::encodeName(socketPath()).constData());
        delete m_listening;
        ::close(m_listener);
    }
}

QString SingleInstance::defaultKey()
{
    const QByteArray home = QDir::homePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("quorvantel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

QString SingleInstance::socketPath() const
{
    return QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".socket"));
}

bool SingleInstance::claim()
{
    // Two launches at the same moment: the lock makes one of them wait until
    // the other listens.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock")));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000))
        qWarning().noquote() << "Single-instance lock not taken:" << lock.error();

    if (askRunningInstance())
        return false;
    if (!listen())
        qWarning().noquote() << "Second launches cannot reach this one:" << socketPath() << std::strerror(errno);
    return true;
}

bool SingleInstance::askRunningInstance()
{
    sockaddr_un address;
    if (!addressOf(socketPath(), address))
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // A full queue of connections would hold the connect: a second at most.
    const timeval connectWait{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &connectWait, sizeof connectWait);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket); // nobody listens (a socket left behind by a crash is replaced)
        return false;
    }
    // Someone listens: that launch runs, even if it is too busy to answer now.
    QByteArray answer;
    if (::send(socket, ShowRequest.constData(), std::size_t(ShowRequest.size()), MSG_NOSIGNAL) ==
        ShowRequest.size()) {
        pollfd readable{socket, POLLIN, 0};
        char buffer[64];
        while (!answer.contains('\n') && ::poll(&readable, 1, AnswerWaitMs) > 0) {
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            answer.append(buffer, got);
        }
    }
    ::close(socket);
    if (!answer.startsWith(Acknowledgement))
        qWarning("The running launch did not confirm the request to show its window");
    return true;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!addressOf(socketPath(), address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    ::unlink(address.sun_path); // a socket left behind by a crash
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    // The user's own: nobody else may ask this launch for anything.
    if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(m_listener, 8) != 0) {
        const int error = errno;
        ::close(m_listener);
        m_listener = -1;
        errno = error;
        return false;
    }
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptRequests);
    return true;
}

void SingleInstance::acceptRequests()
{
    int connection;
    while ((connection = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
        auto *notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        m_connections[connection] = {notifier, QByteArray()};
        connect(notifier, &QSocketNotifier::activated, this, [this, connection] { readRequest(connection); });
    }
}

void SingleInstance::readRequest(int connection)
{
    QByteArray &received = m_connections[connection].second;
    char buffer[64];
    ssize_t got;
    while ((got = ::recv(connection, buffer, sizeof buffer, 0)) > 0 && received.size() < 64)
        received.append(buffer, got);
    const bool more = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    const qsizetype end = received.indexOf('\n');
    if (end < 0 && more && received.size() < 64)
        return; // the rest of the line is on its way
    if (received.left(end + 1) == ShowRequest) {
        qInfo("Another launch asked to show the window");
        ::send(connection, Acknowledgement.constData(), std::size_t(Acknowledgement.size()), MSG_NOSIGNAL);
        emit showRequested();
    }
    closeConnection(connection);
}

void SingleInstance::closeConnection(int connection)
{
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return;
    delete found->second.first;
    m_connections.erase(found);
    ::close(connection);
}
