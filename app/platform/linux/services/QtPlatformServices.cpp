// The Linux platform services' parts that need Qt Network, Qt Positioning
// and libserialport (platform/linux/PlatformServicesLibrary.h).

#include "platform/linux/PlatformServicesLibrary.h"

#include <QCoroNetworkReply>
#include <QGeoPositionInfoSource>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <libserialport.h>

namespace {

class NetworkPoster final : public PlatformServicesLibrary::Poster
{
public:
    QCoro::Task<PlatformServicesLibrary::Answer> post(QUrl url, QByteArray json, int timeoutMs) override
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(timeoutMs);
        std::unique_ptr<QNetworkReply> reply(m_network.post(request, json));
        co_await reply.get();
        PlatformServicesLibrary::Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.error = reply->errorString();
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
