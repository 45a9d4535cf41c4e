#include "networking/HttpExchange.h"

#include "global/Settings.h"
#include "networking/AnswerTooLargeError.h"
#include "networking/FetchDataException.h"
#include "networking/OneShotBody.h"
#include "networking/TransportError.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace {

struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

const char *const tooLargeProperty = "ulvoAnswerTooLarge";

} // namespace

QNetworkRequest HttpExchange::request(const QUrl &url, const Headers &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Answers come uncompressed: Qt 6.4 inflates a compressed answer so slowly
    // (about 2 s per megabyte) that a large one runs into the time-out, and
    // the size limit would only see it after inflating.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(Settings::httpTimeoutMs());
    return request;
}

QNetworkReply *HttpExchange::postOnce(QNetworkAccessManager &manager, QNetworkRequest request, OneShotBody *body)
{
    if (!body->isOpen())
        body->open(QIODevice::ReadOnly);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    // Qt would otherwise keep a copy of its own, which it can rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply *reply = manager.post(request, body);
    body->setParent(reply);
    limitAnswerSize(reply);
    return reply;
}

void HttpExchange::limitAnswerSize(QNetworkReply *reply)
{
    const qint64 limit = Settings::maxAnswerBytes();
    const auto tooLarge = [reply] {
        if (reply->property(tooLargeProperty).toBool())
            return;
        reply->setProperty(tooLargeProperty, true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, tooLarge] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > limit)
            tooLarge();
    });
    // What has arrived so far, after any decompression.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit, tooLarge] {
        if (reply->bytesAvailable() > limit)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [limit, tooLarge](qint64 received, qint64) {
        if (received > limit)
            tooLarge();
    });
}

bool HttpExchange::answerTooLarge(const QNetworkReply &reply)
{
    return reply.property(tooLargeProperty).toBool();
}

void HttpExchange::throwIfTooLarge(const QNetworkReply &reply)
{
    if (answerTooLarge(reply))
        throw AnswerTooLargeError("The answer from " + reply.url().toDisplayString(QUrl::RemoveQuery).toStdString()
                                  + " is larger than " + std::to_string(Settings::maxAnswerBytes()) + " bytes");
}

QCoro::Task<HttpExchange::Answer> HttpExchange::send(QUrl url, Headers headers, std::optional<QByteArray> body)
{
    std::unique_ptr<QNetworkAccessManager, LaterDeleter> manager(new QNetworkAccessManager);
    const QNetworkRequest built = request(url, headers);
    QNetworkReply *reply = nullptr;
    if (body) {
        reply = postOnce(*manager, built, new OneShotBody(std::move(*body)));
    } else {
        reply = manager->get(built);
        limitAnswerSize(reply);
    }
    reply->setParent(manager.get());
    co_await reply;
    throwIfTooLarge(*reply);
    if (TransportError::isTransportFailure(*reply))
        throw FetchDataException(FetchDataException::noInternet);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
    answer.body = reply->readAll();
    co_return answer;
}

QByteArray HttpExchange::charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}
