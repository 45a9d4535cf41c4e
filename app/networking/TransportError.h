#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

// A connection that could not be made or broke while a request was sent or
// its answer read (also a transfer that timed out, or a POST whose request
// had gone out whole, which the server may have: its code is then
// QNetworkReply::TimeoutError). The picture upload passes it on as it is; the
// other requests turn it into FetchDataException.
class TransportError : public std::runtime_error
{
public:
    TransportError(QNetworkReply::NetworkError code, const QString &text);
    explicit TransportError(const QNetworkReply &reply);

    QNetworkReply::NetworkError code() const { return m_code; }

    // Whether a finished reply failed on the connection rather than carrying an
    // HTTP status: no status line at all, or a socket, time-out or framing
    // failure after it. An error that Qt derives from the status (404, 500 ...)
    // is no transport failure.
    static bool isTransportFailure(const QNetworkReply &reply);

private:
    QNetworkReply::NetworkError m_code;
};
