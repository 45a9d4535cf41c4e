#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>

// The answer of a streamed request: status and headers are known, the body is
// read on demand. It must outlive a readAll() in progress.
class StreamedResponse
{
public:
    // Takes ownership of the reply.
    explicit StreamedResponse(QNetworkReply *reply);
    ~StreamedResponse();
    StreamedResponse(const StreamedResponse &) = delete;
    StreamedResponse &operator=(const StreamedResponse &) = delete;

    int statusCode() const;
    QList<QPair<QByteArray, QByteArray>> headers() const;
    // Reads the body to its end. A connection that breaks on the way (or times
    // out) raises TransportError, a body larger than Settings::maxAnswerBytes()
    // AnswerTooLargeError.
    QCoro::Task<QByteArray> readAll();

private:
    QPointer<QNetworkReply> m_reply;
};
