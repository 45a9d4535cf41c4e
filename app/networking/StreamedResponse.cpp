/*
 * Wraps a QNetworkReply whose body is read later. Status and headers are read off the reply at
 * once. readAll() waits for the transfer's end and checks the size and the connection before it
 * hands over the body. The destructor cancels an unfinished transfer and releases the reply.
 */
#include "networking/StreamedResponse.h"

#include "networking/HttpExchange.h"
#include "networking/ReplyWait.h"
#include "networking/TransportError.h"

#include <QNetworkRequest>

StreamedResponse::StreamedResponse(QNetworkReply *reply)
    : m_reply(reply)
{
}

StreamedResponse::~StreamedResponse()
{
    // m_reply is a QPointer, so a reply already deleted elsewhere reads as null and leaves nothing
    // to cancel or release.
    if (!m_reply)
        return;
    // An unread body is dropped with its connection.
    if (!m_reply->isFinished())
        HttpExchange::cancel(*m_reply);
    m_reply->deleteLater();
}

int StreamedResponse::statusCode() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QList<QPair<QByteArray, QByteArray>> StreamedResponse::headers() const
{
    return m_reply ? m_reply->rawHeaderPairs() : QList<QPair<QByteArray, QByteArray>>{};
}

QCoro::Task<QByteArray> StreamedResponse::readAll()
{
    // A local guard: the reply can be deleted while the wait is suspended, and the check below
    // then sees null instead of a dead object.
    QPointer<QNetworkReply> reply = m_reply;
    co_await ReplyWait::end(reply.data());
    if (!reply)
        throw TransportError(QNetworkReply::OperationCanceledError, QStringLiteral("The answer was closed"));
    // The size check runs before the failure check, so an oversized body raises
    // AnswerTooLargeError even when the reply also ended with an error.
    HttpExchange::throwIfTooLarge(*reply);
    if (TransportError::isTransportFailure(*reply))
        throw TransportError(*reply);
    co_return HttpExchange::takeBody(*reply);
}
