#include "networking/AssistantClient.h"

#include "global/FormatException.h"
#include "global/Settings.h"
#include "networking/FetchDataException.h"
#include "networking/TransportError.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace {

struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

QByteArray charsetOf(const QByteArray &contentType)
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

QString decodeText(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    std::optional<QStringConverter::Encoding> encoding;
    if (!charset.isEmpty())
        encoding = QStringConverter::encodingForName(charset.constData());
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(body);
}

// A JSON object or array is a structure, not a text to show.
bool isJsonStructure(const QByteArray &body)
{
    const QByteArray trimmed = body.trimmed();
    if (!trimmed.startsWith('{') && !trimmed.startsWith('['))
        return false;
    return !Json::parse(trimmed.constBegin(), trimmed.constEnd(), nullptr, false).is_discarded();
}

} // namespace

AssistantClient::AssistantClient(QString baseUrl)
    : m_baseUrl(baseUrl.isEmpty() ? Settings::assistantBaseUrl() : std::move(baseUrl))
{
}

QCoro::Task<QString> AssistantClient::post(QString path, Json body)
{
    const QUrl url(m_baseUrl + path, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        throw std::invalid_argument("Not a valid assistant address");

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(Settings::httpTimeoutMs());

    std::unique_ptr<QNetworkAccessManager, LaterDeleter> manager(new QNetworkAccessManager);
    QNetworkReply *reply = manager->post(request, QByteArray::fromStdString(body.dump()));
    reply->setParent(manager.get());
    co_await reply;

    if (TransportError::isTransportFailure(*reply))
        throw FetchDataException(FetchDataException::noInternet);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        throw FetchDataException(FetchDataException::statusMessage(status));
    const QByteArray answer = reply->readAll();
    if (isJsonStructure(answer))
        throw FormatException(QStringLiteral("The assistant's answer is not text"));
    co_return decodeText(answer, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}
