/*
 * Runs a loopback HTTP server on a thread of its own: run polls the listener and hands each
 * accepted connection to serve, which reads requests with readRequest, records them under the
 * mutex and answers from a copy of the current script. The test thread shares the script,
 * kept-alive count, recorded requests and release flag through that mutex, the condition variable
 * wakes a held reply, and two atomics carry stopping and the sent-byte count. Connections are
 * served one at a time, so a held reply delays every later connection.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {
bool sendAll(int socket, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send may write only part of the buffer, hence the loop; MSG_NOSIGNAL makes a write to a
        // closed connection fail with an error instead of raising SIGPIPE.
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Whether the client has closed its end of the connection (it gave up on
// the answer). Data it sent is left where it is.
bool closedByClient(int socket)
{
    // A zero timeout makes this a check that never waits; no readable event means the client is
    // still connected.
    pollfd descriptor{socket, POLLIN, 0};
    if (::poll(&descriptor, 1, 0) <= 0)
        return false;
    char byte;
    // Peeking leaves unread request data in place; a zero-byte read means end of stream, the
    // client's close.
    return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0 || (descriptor.revents & (POLLHUP | POLLERR));
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // An unlisted status still gets a reason phrase, so the status line stays well formed.
    default: return "Status";
    }
}
} // namespace

std::optional<QByteArray> RawRequest::header(const QByteArray &name) const
{
    // With repeated headers the first one in wire order wins.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

QList<QByteArray> RawRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &pair : headers)
        names.append(pair.first);
    return names;
}

RawHttpServer::Script RawHttpServer::answer(int status, const QByteArray &body, const QByteArray &contentType,
                                            const QList<QPair<QByteArray, QByteArray>> &extraHeaders)
{
    Script script;
    // For example answer(404, "x") gives "HTTP/1.1 404 Not Found", Content-Type application/json,
    // Content-Length 1 and Connection close, then the blank line ending the head.
    script.head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        script.head += "Content-Type: " + contentType + "\r\n";
    script.head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : extraHeaders)
        script.head += name + ": " + value + "\r\n";
    script.head += "Connection: close\r\n\r\n";
    script.body = body;
    return script;
}

RawHttpServer::RawHttpServer()
    : m_script(answer(200, "{}"))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, read back with getsockname so url() can name it.
    address.sin_port = 0;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0)
        throw std::runtime_error("RawHttpServer: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The thread starts only once the listener and port are set, since run reads the listener.
    m_thread = std::thread([this] { run(); });
}

RawHttpServer::~RawHttpServer()
{
    // Setting the release flag too wakes a serve waiting on a held reply, so the join does not
    // hang on it; the polling loops see m_stopping within 20 ms.
    m_stopping = true;
    {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
    }
    m_released.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

QString RawHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + path;
}

void RawHttpServer::setScript(Script script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
    // A new script starts held again, so a release given for an earlier script does not carry
    // over.
    m_isReleased = false;
}

void RawHttpServer::releaseBody()
{
    {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
    }
    m_released.notify_all();
}

QList<RawRequest> RawHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RawHttpServer::run()
{
    while (!m_stopping) {
        pollfd descriptor{m_listener, POLLIN, 0};
        // The short timeout is what lets the loop notice m_stopping; accept runs only once a
        // connection is pending.
        if (::poll(&descriptor, 1, 20) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        serve(socket);
        ::close(socket);
    }
}

std::optional<RawRequest> RawHttpServer::readRequest(int socket)
{
    QByteArray data;
    qsizetype headEnd = -1;
    qsizetype wanted = -1;
    char buffer[16384];
    while (!m_stopping) {
        if (headEnd < 0) {
            headEnd = data.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                // The expected total is the head, the four bytes of the blank line and the
                // Content-Length: with the blank line at index 100 and Content-Length 5 that is
                // 109 bytes.
                wanted = headEnd + 4;
                for (const QByteArray &line : data.left(headEnd).split('\n')) {
                    const QByteArray trimmed = line.trimmed();
                    if (trimmed.toLower().startsWith("content-length:"))
                        wanted += trimmed.mid(15).trimmed().toLongLong();
                }
            }
        }
        if (wanted >= 0 && data.size() >= wanted)
            break;
        pollfd descriptor{socket, POLLIN, 0};
        if (::poll(&descriptor, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        // A connection closed or failing before a full request arrives yields no request.
        if (n <= 0)
            return std::nullopt;
        data.append(buffer, n);
    }
    // wanted is still negative only when stopping ended the loop before the head was complete.
    if (wanted < 0)
        return std::nullopt;

    RawRequest request;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    // Missing parts of the request line come out empty through value().
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or beginning with one, are dropped; names keep their spelling as
        // sent.
        if (colon > 0)
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    request.body = data.mid(headEnd + 4, wanted - headEnd - 4);
    return request;
}

void RawHttpServer::keepAliveFor(int count)
{
    std::lock_guard lock(m_mutex);
    m_keptAlive = count;
}

void RawHttpServer::serve(int socket)
{
    Script script;
    // Every request is recorded first; with keepAliveFor(2), requests 0 and 1 of a connection get
    // the canned 200 "{}" and request 2 gets the script.
    for (int served = 0;; ++served) {
        const std::optional<RawRequest> request = readRequest(socket);
        if (!request)
            return;
        bool keptAlive = false;
        {
            std::lock_guard lock(m_mutex);
            m_requests.append(*request);
            // The script is copied under the lock so a setScript from the test thread cannot
            // change it mid-reply.
            script = m_script;
            keptAlive = served < m_keptAlive;
        }
        if (!keptAlive)
            break;
        if (!sendAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                             "Connection: keep-alive\r\n\r\n{}"))
            return;
    }
    // Until released; false when the client closes the connection first.
    const auto waitForRelease = [this, socket, &script] {
        // whenHeld runs before the mutex is taken, so it may call methods that take it, such as
        // requests().
        if (script.whenHeld)
            script.whenHeld();
        std::unique_lock lock(m_mutex);
        const auto released = [this] { return m_isReleased || m_stopping; };
        // Waking every 20 ms lets the wait notice a client that closed; the predicate ends it on
        // release or stop.
        while (!m_released.wait_for(lock, std::chrono::milliseconds(20), released))
            if (closedByClient(socket))
                return false;
        return true;
    };
    // A silent connection sends nothing; returning closes the socket once released, so the client
    // then sees the connection end.
    if (script.silent) {
        waitForRelease();
        return;
    }
    if (!sendAll(socket, script.head))
        return;
    // The head is already out, so the client sees the headers while the body waits; a client close
    // drops the connection without the body.
    if (script.holdBody && !waitForRelease())
        return;
    if (sendAll(socket, script.body))
        m_bodyBytesSent += script.body.size();
    if (script.chunkedBytes > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(script.chunkedAfterMs));
        sendChunked(socket, script.chunkedBytes);
    }
}

void RawHttpServer::sendChunked(int socket, qint64 total)
{
    constexpr qsizetype pieceSize = 64 * 1024;
    const QByteArray piece(pieceSize, 'x');
    // Pieces come from one reused 64 KiB buffer, so memory stays flat for any total; 100000 bytes
    // go as chunks of hex 10000 and 86a0, then the zero chunk.
    for (qint64 left = total; left > 0 && !m_stopping;) {
        const qsizetype size = qsizetype(std::min<qint64>(left, pieceSize));
        const QByteArray chunk = QByteArray::number(size, 16) + "\r\n" + piece.left(size) + "\r\n";
        if (!sendAll(socket, chunk))
            return; // the client went away
        m_bodyBytesSent += size;
        left -= size;
    }
    sendAll(socket, "0\r\n\r\n");
}
