/*
 * Builds the exception for a failed connection, either from a code and text or from a finished
 * reply. It also tells whether a finished reply's error counts as a transport failure rather than
 * an HTTP status.
 */
#include "networking/TransportError.h"

#include "networking/HttpExchange.h"

#include <QNetworkRequest>

TransportError::TransportError(QNetworkReply::NetworkError code, const QString &text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
{
}

// A reply that timed out, or whose request may have reached the server, is reported as
// TimeoutError whatever its own code; the text stays the reply's own.
TransportError::TransportError(const QNetworkReply &reply)
    : TransportError(HttpExchange::timedOut(reply) || HttpExchange::mayHaveArrived(reply) ? QNetworkReply::TimeoutError
                                                                                        : reply.error(),
                     reply.errorString())
{
}

bool TransportError::isTransportFailure(const QNetworkReply &reply)
{
    // No status code means no status line was received, so any error lies on the connection.
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return false;
    // A status line arrived, but the connection failed afterwards.
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolFailure:
        return true;
    // Qt's proxy codes and ProtocolFailure lie at 100 and above, which is why they need the
    // explicit cases.
    default:
        // 1..99 are the connection-level errors (refused, closed, time-out,
        // cancelled ...); the content, protocol and server ranges mirror statuses.
        return reply.error() < 100;
    }
}
