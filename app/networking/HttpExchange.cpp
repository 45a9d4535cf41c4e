#include "networking/HttpExchange.h"

#include "global/Settings.h"
#include "networking/FetchDataException.h"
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

} // namespace

QNetworkRequest HttpExchange::request(const QUrl &url, const Headers &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(Settings::httpTimeoutMs());
    return request;
}

QCoro::Task<HttpExchange::Answer> HttpExchange::send(QUrl url, Headers headers, std::optional<QByteArray> body)
{
    std::unique_ptr<QNetworkAccessManager, LaterDeleter> manager(new QNetworkAccessManager);
    const QNetworkRequest built = request(url, headers);
    QNetworkReply *reply = body ? manager->post(built, *body) : manager->get(built);
    reply->setParent(manager.get());
    co_await reply;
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
