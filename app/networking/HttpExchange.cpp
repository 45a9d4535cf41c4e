#include "networking/HttpExchange.h"

#include "global/Settings.h"
#include "networking/AnswerTooLargeError.h"
#include "networking/FetchDataException.h"
#include "networking/OneShotBody.h"
#include "networking/RequestTimeoutError.h"
#include "networking/TransportError.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

#include <memory>
#include <utility>

namespace {

const QString answerBufferName = QStringLiteral("ulvoAnswerBuffer");

// The answer of a reply as far as it has been read, a child of the reply.
// Qt's read buffer is bounded, so its network thread reads from the
// connection only as fast as this takes the bytes; past the limit nothing
// more is kept and the reply is aborted. An answer of announced length is
// read straight into one array of that size (joining pieces afterwards
// copied a long answer once more, on the UI thread, into fresh memory); one
// of unknown length is kept in pieces and joined once.
class AnswerBuffer : public QObject
{
public:
    AnswerBuffer(QNetworkReply *reply, qint64 limit)
        : QObject(reply)
        , m_reply(reply)
        , m_limit(limit)
    {
        setObjectName(answerBufferName);
        reply->setReadBufferSize(HttpExchange::readBufferBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            bool known = false;
            const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && announced > m_limit)
                tooLarge();
            else if (known && m_size == 0)
                m_whole.reserve(announced);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] { drain(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > m_limit)
                tooLarge();
        });
    }

    static AnswerBuffer *of(const QNetworkReply &reply)
    {
        return static_cast<AnswerBuffer *>(reply.findChild<QObject *>(answerBufferName, Qt::FindDirectChildrenOnly));
    }

    bool isTooLarge() const { return m_tooLarge; }

    QByteArray take()
    {
        drain();
        const QList<QByteArray> pieces = std::exchange(m_pieces, {});
        const qint64 size = std::exchange(m_size, 0);
        if (pieces.isEmpty())
            return std::exchange(m_whole, {});
        if (pieces.size() == 1)
            return pieces.first();
        QByteArray body;
        body.reserve(size);
        for (const QByteArray &piece : pieces)
            body += piece;
        return body;
    }

private:
    void drain()
    {
        if (m_tooLarge)
            return;
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        if (m_size + available > m_limit) {
            tooLarge();
            return;
        }
        if (m_pieces.isEmpty() && m_size + available <= m_whole.capacity()) {
            m_whole.resize(m_size + available);
            const qint64 read = m_reply->read(m_whole.data() + m_size, available);
            m_size += qMax<qint64>(read, 0);
            m_whole.resize(m_size);
            return;
        }
        if (!m_whole.isEmpty()) // longer than announced
            m_pieces.append(m_whole);
        m_whole = QByteArray();
        // Kept in pieces: growing one array would copy it as it grows.
        m_pieces.append(m_reply->read(available));
        m_size += m_pieces.last().size();
    }

    void tooLarge()
    {
        if (m_tooLarge)
            return;
        m_tooLarge = true;
        m_pieces.clear();
        m_whole = QByteArray();
        m_size = 0;
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    qint64 m_limit;
    QByteArray m_whole;         // the answer of announced length
    QList<QByteArray> m_pieces; // or, unannounced or longer, its pieces
    qint64 m_size = 0;
    bool m_tooLarge = false;
};

// Raises what a finished reply failed with, if anything but its status.
void throwIfFailed(const QNetworkReply &reply)
{
    HttpExchange::throwIfTooLarge(reply);
    if (HttpExchange::timedOut(reply))
        throw RequestTimeoutError();
    if (TransportError::isTransportFailure(reply))
        throw FetchDataException(FetchDataException::noInternet);
}

} // namespace

void HttpExchange::LaterDeleter::operator()(QObject *object) const
{
    object->deleteLater();
}

QNetworkAccessManager &HttpExchange::manager()
{
    static thread_local QPointer<QNetworkAccessManager> perThread;
    if (!perThread) {
        auto *made = new QNetworkAccessManager;
        QCoreApplication *application = QCoreApplication::instance();
        if (application && application->thread() == QThread::currentThread())
            made->setParent(application);
        else
            QObject::connect(QThread::currentThread(), &QThread::finished, made, &QObject::deleteLater);
        perThread = made;
    }
    return *perThread;
}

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
    request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, idleConnectionSeconds);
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
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(readBufferBytes); }, Qt::QueuedConnection);
    return reply;
}

QNetworkReply *HttpExchange::get(QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    QNetworkReply *reply = manager.get(request);
    limitAnswerSize(reply);
    return reply;
}

void HttpExchange::limitAnswerSize(QNetworkReply *reply)
{
    if (!AnswerBuffer::of(*reply))
        new AnswerBuffer(reply, Settings::maxAnswerBytes());
}

QByteArray HttpExchange::takeBody(QNetworkReply &reply)
{
    if (AnswerBuffer *buffer = AnswerBuffer::of(reply))
        return buffer->take();
    return reply.readAll();
}

bool HttpExchange::answerTooLarge(const QNetworkReply &reply)
{
    const AnswerBuffer *buffer = AnswerBuffer::of(reply);
    return buffer && buffer->isTooLarge();
}

bool HttpExchange::timedOut(const QNetworkReply &reply)
{
    // Qt ends a transfer that stalls past its time-out as cancelled; nothing
    // else cancels a reply while it is being read but the size limit.
    return reply.error() == QNetworkReply::TimeoutError
        || (reply.error() == QNetworkReply::OperationCanceledError && !answerTooLarge(reply));
}

void HttpExchange::throwIfTooLarge(const QNetworkReply &reply)
{
    if (answerTooLarge(reply))
        throw AnswerTooLargeError("The answer from " + reply.url().toDisplayString(QUrl::RemoveQuery).toStdString()
                                  + " is larger than " + std::to_string(Settings::maxAnswerBytes()) + " bytes");
}

QCoro::Task<HttpExchange::Answer> HttpExchange::receive(QNetworkReply *reply)
{
    const QPointer<QNetworkReply> guard(reply);
    if (!reply->isFinished())
        co_await reply;
    if (!guard)
        throw FetchDataException(FetchDataException::noInternet);
    throwIfFailed(*reply);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
    answer.body = takeBody(*reply);
    co_return answer;
}

QCoro::Task<HttpExchange::Answer> HttpExchange::send(QUrl url, Headers headers, std::optional<QByteArray> body)
{
    const QNetworkRequest built = request(url, headers);
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        body ? postOnce(manager(), built, new OneShotBody(std::move(*body))) : get(manager(), built));
    co_return co_await receive(reply.get());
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
