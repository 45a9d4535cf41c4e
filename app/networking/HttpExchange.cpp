/*
 * Sends each request through a network manager kept per thread, reads answers through an
 * AnswerBuffer and waits for each reply to end. It then turns the way the reply ended into a
 * single exception type. Failures are checked in a fixed order: too large, possibly arrived, timed
 * out, then transport. Any HTTP status that gets through is returned to the caller. OwnedReply
 * ties each reply's lifetime to the coroutine of send().
 */
#include "networking/HttpExchange.h"

#include "global/Settings.h"
#include "networking/AnswerBuffer.h"
#include "networking/AnswerLostError.h"
#include "networking/AnswerTooLargeError.h"
#include "networking/FetchDataException.h"
#include "networking/OneShotBody.h"
#include "networking/ReplyWait.h"
#include "networking/RequestTimeoutError.h"
#include "networking/TransportError.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

#include <memory>
#include <utility>

namespace {

// Raises what a finished reply failed with, if anything but its status.
void throwIfFailed(const QNetworkReply &reply)
{
    // The size check comes first: a size-limit abort is ended by the program, so timedOut() is
    // false for it and it would otherwise be reported as nothing at all.
    HttpExchange::throwIfTooLarge(reply);
    const bool failed = HttpExchange::timedOut(reply) || TransportError::isTransportFailure(reply);
    // AnswerLostError is checked before the time-out and transport cases because it is itself a
    // RequestTimeoutError and must win over both for a POST that may have reached the server.
    if (failed && HttpExchange::mayHaveArrived(reply))
        throw AnswerLostError();
    if (HttpExchange::timedOut(reply))
        throw RequestTimeoutError();
    if (TransportError::isTransportFailure(reply)) {
        throw FetchDataException(FetchDataException::noInternet);
    }
}

} // namespace

HttpExchange::OwnedReply::OwnedReply(QNetworkReply *reply)
    : m_reply(reply)
{
}

HttpExchange::OwnedReply::~OwnedReply()
{
    reset();
}

QNetworkReply *HttpExchange::OwnedReply::get() const
{
    return m_reply.data();
}

void HttpExchange::OwnedReply::reset(QNetworkReply *reply)
{
    // Resetting to the reply already held does not schedule its deletion. A reply that is already
    // gone reads as null through the QPointer, so it is never deleted twice.
    if (m_reply && m_reply != reply)
        m_reply->deleteLater();
    m_reply = reply;
}

QNetworkAccessManager &HttpExchange::manager()
{
    // The QPointer turns null once the manager is destroyed, with the application or when its
    // thread finishes, so the next call on that thread makes a new one.
    static thread_local QPointer<QNetworkAccessManager> perThread;
    if (!perThread) {
        auto *made = new QNetworkAccessManager;
        QCoreApplication *application = QCoreApplication::instance();
        // Only the application's own thread parents the manager to the application; any other
        // thread's manager is deleted when that thread finishes, with the manager as the
        // connection's context.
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
    // Redirects are not followed, so a 3xx status comes back to the caller as an ordinary answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, idleConnectionSeconds);
    request.setTransferTimeout(Settings::httpTimeoutMs());
    return request;
}

QNetworkReply *HttpExchange::postOnce(QNetworkAccessManager &manager, QNetworkRequest request, OneShotBody *body)
{
    QNetworkReply *reply = OneShotBody::post(manager, std::move(request), body);
    AnswerBuffer::attachToUpload(reply, Settings::maxAnswerBytes());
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
    AnswerBuffer::attach(reply, Settings::maxAnswerBytes());
}

QByteArray HttpExchange::takeBody(QNetworkReply &reply)
{
    if (AnswerBuffer *buffer = AnswerBuffer::of(reply))
        return buffer->take();
    // A reply without an AnswerBuffer, one not set up by limitAnswerSize, falls back to reading
    // Qt's own buffer.
    return reply.readAll();
}

bool HttpExchange::answerTooLarge(const QNetworkReply &reply)
{
    const AnswerBuffer *buffer = AnswerBuffer::of(reply);
    return buffer && buffer->isTooLarge();
}

bool HttpExchange::timedOut(const QNetworkReply &reply)
{
    // For example, a size-limit abort gives OperationCanceledError with endedByProgram() true, so
    // this returns false; a plain abort() on a reply without a buffer returns true.
    if (reply.error() == QNetworkReply::TimeoutError)
        return true;
    if (reply.error() != QNetworkReply::OperationCanceledError)
        return false;
    const AnswerBuffer *buffer = AnswerBuffer::of(reply);
    return !(buffer && buffer->endedByProgram());
}

bool HttpExchange::mayHaveArrived(const QNetworkReply &reply)
{
    return OneShotBody::mayHaveArrived(reply);
}

void HttpExchange::cancel(QNetworkReply &reply)
{
    // Going through the buffer marks the reply as ended by the program; a reply without one can
    // only be aborted, which timedOut() then takes for a time-out.
    if (AnswerBuffer *buffer = AnswerBuffer::of(reply))
        buffer->cancel();
    else
        reply.abort();
}

void HttpExchange::closeConnections(QNetworkAccessManager &manager)
{
    // A waiter that fails may send again at once: cancelled too, a few
    // rounds at the most.
    for (int round = 0; round < 8; ++round) {
        bool cancelled = false;
        const QList<QNetworkReply *> replies = manager.findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        for (const QPointer<QNetworkReply> reply : replies) {
            if (reply && !reply->isFinished()) {
                cancel(*reply);
                cancelled = true;
            }
        }
        if (!cancelled)
            break;
    }
    // The cache is cleared only after the running replies have ended, so none is left waiting on a
    // closed connection.
    manager.clearConnectionCache();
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
    co_await ReplyWait::end(reply);
    // Checked before touching the reply, because the reply may have been deleted together with its
    // manager while the coroutine waited.
    if (!guard) // deleted mid-answer, with its manager
        throw FetchDataException(FetchDataException::noInternet);
    throwIfFailed(*reply);
    Answer answer;
    // The status is read only once no failure was raised; 4xx and 5xx come back as answers, and
    // the body is taken out of the buffer last.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
    answer.body = takeBody(*reply);
    co_return answer;
}

QCoro::Task<HttpExchange::Answer> HttpExchange::send(QUrl url, Headers headers, std::optional<QByteArray> body)
{
    const QNetworkRequest built = request(url, headers);
    // The body moves into a new OneShotBody, which post() parents to the reply. OwnedReply
    // schedules the reply's deletion when send() returns or throws.
    const OwnedReply reply(body ? postOnce(manager(), built, new OneShotBody(std::move(*body)))
                                : get(manager(), built));
    co_return co_await receive(reply.get());
}

QByteArray HttpExchange::charsetOf(const QByteArray &contentType)
{
    // The first piece is the media type, so the search starts at index 1. For example, "text/html;
    // Charset=\"UTF-8\"" gives "utf-8", and "application/json" gives an empty value.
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
