#include "TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

LocalBackend::LocalBackend()
    : m_backend(std::make_unique<FakeBackend>())
    , m_assistant(std::make_unique<FakeAssistant>())
{
    const int port = m_backend->start();
    qputenv("ULVO_SERVER_SCHEME", "http");
    qputenv("ULVO_SERVER_HOST", "127.0.0.1");
    qputenv("ULVO_API_PORT", QByteArray::number(port));
    // The stand-in Places service and icon server live on the same port.
    const QByteArray root = "http://127.0.0.1:" + QByteArray::number(port) + "/";
    qputenv("ULVO_PLACES_BASE_URL", root);
    qputenv("ULVO_WEATHER_ICON_BASE_URL", root);
    qputenv("ULVO_ASSISTANT_PORT", QByteArray::number(m_assistant->start()));
}

LocalBackend::~LocalBackend()
{
    // Finished clients close their kept-alive connections only when their
    // deferred delete runs; flush it so the server stops at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_assistant->stop();
    m_backend->stop();
}
