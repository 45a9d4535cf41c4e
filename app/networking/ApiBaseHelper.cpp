#include "networking/ApiBaseHelper.h"

#include "global/DebugConsole.h"
#include "global/Diagnostics.h"
#include "global/LocalStorageService.h"
#include "global/OffThread.h"
#include "global/ProfileLog.h"
#include "global/Settings.h"
#include "networking/FetchDataException.h"
#include "networking/FileAccessError.h"
#include "networking/HttpExchange.h"
#include "networking/JsonListSink.h"
#include "networking/JsonParser.h"
#include "networking/MissingValueError.h"
#include "networking/RecordGet.h"
#include "networking/OneShotBody.h"
#include "networking/ReplyWait.h"
#include "networking/SessionEnd.h"
#include "networking/TextDecodingError.h"
#include "networking/TransportError.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using Headers = HttpExchange::Headers;
using Answer = HttpExchange::Answer;

const QByteArray acceptHeader = QByteArrayLiteral("Accept");
const QByteArray contentTypeHeader = QByteArrayLiteral("Content-Type");
const QByteArray authorizationHeader = QByteArrayLiteral("Authorization");
const QByteArray connectionHeader = QByteArrayLiteral("Connection");
const QByteArray jsonType = QByteArrayLiteral("application/json");
const QByteArray jsonUtf8Type = QByteArrayLiteral("application/json; charset=utf-8");

// The request address: the text parsed leniently, so that characters that may
// not stand in a URI are percent-encoded while reserved ones keep their meaning.
QUrl requestUrl(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        throw std::invalid_argument("Not a valid HTTP address");
    return url;
}

QCoro::Task<QByteArray> storedToken()
{
    const std::optional<QString> token = co_await LocalStorageService::getToken();
    if (!token)
        throw MissingValueError("No access token is stored");
    co_return token->toUtf8();
}

// Answers at least this large are decoded off the UI thread (OffThread), so
// that the window stays responsive while a long list is decoded.
constexpr qsizetype offThreadBytes = 64 * 1024;

[[noreturn]] void notValidText(const QByteArray &charset)
{
    throw TextDecodingError("The answer is not valid " + charset.toStdString() + " text");
}

bool isAscii(const QByteArray &body)
{
    for (const char byte : body)
        if (static_cast<unsigned char>(byte) > 0x7f)
            return false;
    return true;
}

// The body parsed as JSON text in the answer's character set; none or an
// unknown one means Latin-1. Bytes that are not valid in the character set
// are an error. UTF-8 and ASCII are parsed where they lie. The sink, when
// given, takes its list's elements as they are parsed.
Json decodeJson(const Answer &answer, JsonListSink *sink = nullptr)
{
    const QByteArray &body = answer.body;
    const QByteArray charset = HttpExchange::charsetOf(answer.contentType);
    if (charset == "us-ascii" || charset == "ascii") {
        if (!isAscii(body))
            notValidText(charset);
        return JsonParser::parse(body, sink);
    }
    const std::optional<QStringConverter::Encoding> encoding = charset.isEmpty()
        ? std::nullopt
        : QStringConverter::encodingForName(charset.constData());
    if (!encoding || *encoding == QStringConverter::Latin1 || *encoding == QStringConverter::System)
        return isAscii(body) ? JsonParser::parse(body, sink)
                             : JsonParser::parse(QString::fromLatin1(body).toUtf8(), sink);
    if (*encoding == QStringConverter::Utf8) {
        if (!QUtf8StringView(body).isValidUtf8())
            notValidText(charset);
        return JsonParser::parse(body, sink); // the parser skips a byte order mark
    }
    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        notValidText(charset);
    return JsonParser::parse(text.toUtf8(), sink);
}

// The sink takes the list of a successful answer only: the others are
// wrapped whole.
Json returnResponse(const Answer &answer, JsonListSink *sink = nullptr)
{
    switch (answer.status) {
    case 200:
    case 201:
        return decodeJson(answer, sink);
    case 400:
    case 401:
    case 403: {
        // The body is the envelope's content; a body that is a whole
        // envelope already (its "meta" an object) is taken as it is, so that
        // its message reaches the user as a refusal's does.
        Json body = decodeJson(answer);
        if (body.is_object() && body.contains("meta") && body["meta"].is_object())
            return body;
        Json envelope = Json::object();
        envelope["meta"] = std::move(body);
        return envelope;
    }
    default:
        throw FetchDataException(FetchDataException::statusMessage(answer.status));
    }
}

// returnResponse and `use` of its JSON, on a pool thread. (Made outside the
// coroutine: GCC 12 destroys what a lambda in a co_await expression took from
// a coroutine's parameter twice.)
auto mapOffThread(Answer answer, std::function<void(Json)> use, JsonListSink *sink)
{
    return OffThread(
        [answer = std::move(answer), use = std::move(use), sink] { use(returnResponse(answer, sink)); });
}

// The answer mapped by returnResponse and handed to `use`; a large one off the
// UI thread, where its JSON is also freed.
QCoro::Task<> mapResponse(Answer answer, std::function<void(Json)> use, JsonListSink *sink = nullptr)
{
    if (answer.body.size() < offThreadBytes) {
        use(returnResponse(answer, sink));
        co_return;
    }
    co_await mapOffThread(std::move(answer), std::move(use), sink);
}

// The answer mapped by returnResponse, a large one decoded off the UI thread.
QCoro::Task<Json> response(Answer answer)
{
    Json result;
    std::function<void(Json)> keep = [&result](Json json) { result = std::move(json); };
    co_await mapResponse(std::move(answer), std::move(keep));
    co_return result;
}

// Sends a request that carries the stored token: a 401 answer to it ends the
// session (SessionEnd) before the caller gets the answer.
QCoro::Task<Answer> sendAuthorised(QUrl address, Headers headers, std::optional<QByteArray> body)
{
    Answer answer = co_await HttpExchange::send(address, headers, std::move(body));
    if (answer.status == 401) {
        for (const auto &[name, value] : std::as_const(headers))
            if (name == authorizationHeader)
                co_await SessionEnd::refused(value);
    }
    co_return answer;
}

QByteArray jsonBody(const Json &body)
{
    return QByteArray::fromStdString(body.dump());
}

QByteArray multipartBoundary()
{
    QByteArray random(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    return "ulvo-" + random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray quotedFileName(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    bytes.replace("\r\n", "%0D%0A").replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return '"' + bytes + '"';
}

} // namespace

ApiBaseHelper::ApiBaseHelper(QString baseUrl)
    : m_baseUrl(baseUrl.isEmpty() ? Settings::apiBaseUrl() : std::move(baseUrl))
{
}

ApiBaseHelper::~ApiBaseHelper() = default;

QCoro::Task<> getJsonInto(ApiBaseHelper &client, QString url, std::function<void(Json)> use, JsonListSink *sink)
{
    const QUrl address = requestUrl(client.baseUrl() + url);
    Headers headers{{acceptHeader, jsonType}};
    headers.append({authorizationHeader, co_await storedToken()});
    co_await mapResponse(co_await sendAuthorised(address, headers, std::nullopt), std::move(use), sink);
}

QCoro::Task<Json> ApiBaseHelper::get(QString url)
{
    Json result;
    std::function<void(Json)> keep = [&result](Json json) { result = std::move(json); };
    co_await getJsonInto(*this, std::move(url), std::move(keep));
    co_return result;
}

QCoro::Task<Json> ApiBaseHelper::post(QString url, Json body)
{
    const QUrl address = requestUrl(m_baseUrl + url);
    const Headers headers{{acceptHeader, jsonType}, {contentTypeHeader, jsonUtf8Type}};
    co_return co_await response(co_await HttpExchange::send(address, headers, jsonBody(body)));
}

QCoro::Task<Json> ApiBaseHelper::postToken(QString url, Json body)
{
    const QUrl address = requestUrl(m_baseUrl + url);
    Headers headers{{acceptHeader, jsonType}, {contentTypeHeader, jsonUtf8Type}};
    headers.append({authorizationHeader, co_await storedToken()});
    co_return co_await response(co_await sendAuthorised(address, headers, jsonBody(body)));
}

QCoro::Task<Json> ApiBaseHelper::postWithToken(QString url, Json body)
{
    const QUrl address = requestUrl(m_baseUrl + url);
    Headers headers{{acceptHeader, jsonType}, {contentTypeHeader, jsonUtf8Type}};
    headers.append({authorizationHeader, co_await storedToken()});
    headers.append({connectionHeader, QByteArrayLiteral("keep-alive")});
    Json result = co_await response(co_await sendAuthorised(address, headers, jsonBody(body)));
    // Its answers echo readings, feelings and saved requests.
    qCDebug(lcProfileData).noquote() << Diagnostics::masked(result);
    co_return result;
}

QCoro::Task<Json> ApiBaseHelper::put(QString url, Json body)
{
    const QUrl address = requestUrl(m_baseUrl + url);
    Headers headers{{acceptHeader, jsonType}, {contentTypeHeader, jsonUtf8Type}};
    headers.append({authorizationHeader, co_await storedToken()});
    co_return co_await response(co_await sendAuthorised(address, headers, jsonBody(body)));
}

QCoro::Task<Json> ApiBaseHelper::getWeather(QString url)
{
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("Api Get, url ") + Diagnostics::maskedQuery(url);
    const QUrl address = requestUrl(url);
    Headers headers{{acceptHeader, jsonType}};
    headers.append({authorizationHeader, co_await storedToken()});
    Answer answer;
    try {
        answer = co_await sendAuthorised(address, headers, std::nullopt);
    } catch (const FetchDataException &) {
        qCDebug(lcDebugConsole).noquote() << QStringLiteral("No net");
        throw;
    }
    Json result = co_await response(std::move(answer));
    qCDebug(lcDebugConsole).noquote() << QStringLiteral("api get recieved!");
    co_return result;
}

QCoro::Task<Json> ApiBaseHelper::getPlace(QString url)
{
    const QUrl address = requestUrl(url);
    const Headers headers{{acceptHeader, jsonType}};
    co_return co_await response(co_await HttpExchange::send(address, headers, std::nullopt));
}

QCoro::Task<Json> ApiBaseHelper::getBloc()
{
    const QUrl address = requestUrl(m_baseUrl + QStringLiteral("BlockUnblock/blockunblocklist"));
    const Headers headers{{acceptHeader, jsonType}};
    co_return co_await response(co_await HttpExchange::send(address, headers, std::nullopt));
}

QCoro::Task<std::unique_ptr<StreamedResponse>> ApiBaseHelper::EditProfile(QString filePath)
{
    const QString root = m_baseUrl;

    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    if (!userId)
        throw MissingValueError("No user id is stored");

    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw FileAccessError("Cannot open the picture for reading: " + file->errorString().toStdString());

    const std::optional<QString> token = co_await LocalStorageService::getToken();
    const QUrl address = requestUrl(root + QStringLiteral("UserProfile/uploadimage"));

    // multipart/form-data: the user id, then the file, whose bytes are read
    // from disk as they are sent.
    const QByteArray boundary = multipartBoundary();
    const qint64 fileSize = file->size();
    auto *body = new OneShotBody;
    body->append("--" + boundary + "\r\nContent-Disposition: form-data; name=\"UserID\"\r\n\r\n" + userId->toUtf8()
                 + "\r\n--" + boundary
                 + "\r\nContent-Type: application/octet-stream\r\nContent-Disposition: form-data; name=\"file\"; filename="
                 + quotedFileName(QFileInfo(filePath).fileName()) + "\r\n\r\n");
    body->append(file.get(), fileSize);
    body->append("\r\n--" + boundary + "--\r\n");
    file.release()->setParent(body);

    const Headers headers{{acceptHeader, jsonType},
                          {authorizationHeader, token ? token->toUtf8() : QByteArrayLiteral("null")}};
    QNetworkRequest request = HttpExchange::request(address, headers);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=\"" + boundary + '"');
    const QPointer<QNetworkReply> reply = HttpExchange::postOnce(HttpExchange::manager(), request, body);

    const auto headersArrived = [&reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    };
    while (reply && !headersArrived() && !reply->isFinished())
        co_await ReplyWait::headers(reply);
    if (!reply) // deleted with its manager
        throw TransportError(QNetworkReply::OperationCanceledError, QStringLiteral("The request was dropped"));
    if (!headersArrived()) {
        TransportError error(*reply);
        reply->deleteLater();
        throw error;
    }
    // A body that breaks off later fails when it is read.
    auto response = std::make_unique<StreamedResponse>(reply);
    qCDebug(lcDebugConsole) << response->statusCode();
    if (response->statusCode() == 401 && token)
        co_await SessionEnd::refused(token->toUtf8());
    co_return response;
}
