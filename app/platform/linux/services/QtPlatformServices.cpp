// The Linux platform services' parts that need Qt Network, Qt Positioning
// and libserialport (platform/linux/PlatformServicesLibrary.h).

#include "global/Settings.h"
#include "networking/AnswerBuffer.h"
#include "networking/OneShotBody.h"
#include "networking/ReplyWait.h"
#include "platform/linux/PlatformServicesLibrary.h"

#include <QCoroTask>
#include <QGeoPositionInfoSource>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <libserialport.h>

namespace {

// Sends and reads by the REST client's rules: each request at most once
// (OneShotBody); answers asked for uncompressed, read through a bounded read
// buffer (AnswerBuffer), and no larger than Settings::maxAnswerBytes(); a
// larger one comes without its body.
class NetworkPoster final : public PlatformServicesLibrary::Poster
{
public:
    QCoro::Task<PlatformServicesLibrary::Answer> post(QUrl url, QByteArray json, int timeoutMs) override
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(timeoutMs);
        const QPointer<QNetworkReply> reply = OneShotBody::post(m_network, request, new OneShotBody(std::move(json)));
        const QPointer<AnswerBuffer> buffer = AnswerBuffer::attachToUpload(reply, Settings::maxAnswerBytes());
        // Resumes once the reply has finished, or after it went with this
        // poster's manager.
        co_await ReplyWait::end(reply);
        PlatformServicesLibrary::Answer answer;
        if (!reply) {
            answer.error = QStringLiteral("The request was dropped.");
            co_return answer;
        }
        reply->deleteLater();
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (buffer && buffer->isTooLarge())
            answer.error = QStringLiteral("The answer is larger than %1 bytes.").arg(Settings::maxAnswerBytes());
        else
            answer.body = buffer ? buffer->take() : reply->readAll();
        if (answer.error.isEmpty())
            answer.error = reply->errorString();
        // Ended by Qt's transfer time-out (the program ends it only for its
        // size) or by a connection lost after the request went out whole.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError && buffer
            && !buffer->endedByProgram();
        answer.mayHaveArrived = answer.status == 0 && (timedOut || OneShotBody::mayHaveArrived(*reply));
        co_return answer;
    }

private:
    QNetworkAccessManager m_network;
};

class QtPlatformServices final : public PlatformServicesLibrary
{
public:
    std::unique_ptr<Poster> makePoster() const override { return std::make_unique<NetworkPoster>(); }

    QString serialPortVersion() const override
    {
        const char *version = sp_get_lib_version_string();
        return version ? QString::fromLatin1(version) : QString();
    }

    bool hasPositionSource() const override { return !QGeoPositionInfoSource::availableSources().isEmpty(); }
};

} // namespace

extern "C" Q_DECL_EXPORT const PlatformServicesLibrary *ulvo_platform_services()
{
    static const QtPlatformServices services;
    return &services;
}
