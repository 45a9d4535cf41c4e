#include "networking/AssistantClient.h"

#include "global/DirectionControls.h"
#include "global/FormatException.h"
#include "global/Settings.h"
#include "networking/FetchDataException.h"
#include "networking/HttpExchange.h"

#include <QStringDecoder>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace {

QString decodeText(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = HttpExchange::charsetOf(contentType);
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

// A web page (a proxy's "502 Bad Gateway", a log-in page) is no answer of
// the assistant's, whatever its status.
bool isWebPage(const QByteArray &body, const QByteArray &contentType)
{
    if (contentType.trimmed().toLower().startsWith("text/html"))
        return true;
    const QByteArray start = body.trimmed().left(64).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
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

    const HttpExchange::Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    const HttpExchange::Answer answer =
        co_await HttpExchange::send(url, headers, QByteArray::fromStdString(body.dump()));
    if (answer.status < 200 || answer.status > 299)
        throw FetchDataException(FetchDataException::statusMessage(answer.status));
    if (isJsonStructure(answer.body))
        throw FormatException(QStringLiteral("The assistant's answer is not text"));
    if (isWebPage(answer.body, answer.contentType))
        throw FormatException(QStringLiteral("The assistant's answer is a web page"));
    // Shown as it came, less the direction controls that would reorder what
    // follows it (it may quote a user's text).
    co_return withDirectionControlsNeutralised(decodeText(answer.body, answer.contentType));
}
