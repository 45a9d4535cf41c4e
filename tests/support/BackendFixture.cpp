#include "BackendFixture.h"

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"

#include "global/LocalStorageService.h"

#include <QCoreApplication>
#include <QEvent>

BackendFixture::BackendFixture()
    : m_backend(std::make_unique<LocalBackend>())
{
    LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
}

BackendFixture::~BackendFixture()
{
    // Objects waiting for deferred deletion are destroyed now, while the stores and the back end
    // they may use still exist; the stores go before the back end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LocalStorageService::useStores(nullptr, nullptr);
    m_backend.reset();
}

void BackendFixture::stopServer()
{
    m_backend.reset();
}

void BackendFixture::startServer()
{
    // A running server is kept; only a stopped one is replaced by a new LocalBackend.
    if (!m_backend)
        m_backend = std::make_unique<LocalBackend>();
}
