#pragma once

// A tiny HTTP server on a loopback port that answers every connection with one
// scripted reply, byte for byte, and keeps every request exactly as it came on
// the wire (header order and spelling included). Each connection carries one
// request and is closed after the reply, unless kept alive for a few
// (keepAliveFor). It runs in a thread of its own, so a
// reply can be held back while the client's event loop runs.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct RawRequest
{
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers; // as sent, in order
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray &name) const; // case-insensitive
    QList<QByteArray> headerNames() const;
};

class RawHttpServer
{
public:
    struct Script
    {
        QByteArray head;       // status line and headers, with the closing blank line
        QByteArray body;       // sent after the head
        bool holdBody = false; // send the body only after releaseBody()
        bool silent = false;   // read the request, then answer nothing until released
        // After the head, a chunked body of this many bytes, made while it is
        // sent (so that a huge answer costs the test no memory).
        qint64 chunkedBytes = 0;
        // How long the server takes to start that body after the head, as a
        // server takes to make its answer (0: at once).
        int chunkedAfterMs = 0;
        // Called on the server's thread as a silent connection or a held
        // body starts to wait: the moment the request is known to hang.
        std::function<void()> whenHeld = {};
    };

    // A complete answer with Content-Length.
    static Script answer(int status, const QByteArray &body, const QByteArray &contentType = "application/json",
                         const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {});

    RawHttpServer();
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer &) = delete;
    RawHttpServer &operator=(const RawHttpServer &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>/" + path
    QString url(const QString &path = {}) const;

    void setScript(Script script);
    // The first `count` requests of each connection are answered 200 with
    // "{}" and the connection kept alive; the script answers the next one
    // (a kept-alive connection that the server closes under a request).
    void keepAliveFor(int count);
    // Lets a held body (or a silent connection) go on. A connection whose
    // client closes it while it is held is dropped, and the next one served.
    void releaseBody();

    QList<RawRequest> requests() const;
    // Body bytes written to connections so far (all of them); the system's
    // socket buffers hold a few MB of it that the client may not have read.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }

private:
    void run();
    void serve(int socket);
    std::optional<RawRequest> readRequest(int socket);
    void sendChunked(int socket, qint64 total);

    int m_listener = -1;
    int m_port = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_bodyBytesSent{0};

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
    Script m_script;
    int m_keptAlive = 0;
    QList<RawRequest> m_requests;
};
