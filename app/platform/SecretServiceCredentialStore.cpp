/*
 * Hands each credential operation to a store loaded from the UlvoKeychain library and made for
 * this object's service and time limit at the first call that needs it.
 */
#include "platform/SecretServiceCredentialStore.h"

#include "global/OnDemandLibrary.h"

SecretServiceCredentialStore::SecretServiceCredentialStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_timeout(timeout)
{
}

SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

CredentialStore &SecretServiceCredentialStore::store()
{
    if (!m_store) {
        // Resolved once per process and shared by every instance; when the library is missing, the
        // null entry stays, so each later call throws at once without trying to load again.
        static const auto entry
            = reinterpret_cast<Entry>(OnDemandLibrary::entry(QStringLiteral("UlvoKeychain"), "ulvo_keychain_store"));
        if (!entry)
            throw CredentialStoreError("The credential store is not available: its library cannot be loaded");
        m_store.reset(entry(m_service, m_timeout.count()));
    }
    return *m_store;
}

QCoro::Task<std::optional<QString>> SecretServiceCredentialStore::read(QString key)
{
    co_return co_await store().read(std::move(key));
}

QCoro::Task<void> SecretServiceCredentialStore::write(QString key, QString value)
{
    co_await store().write(std::move(key), std::move(value));
}

QCoro::Task<void> SecretServiceCredentialStore::remove(QString key)
{
    co_await store().remove(std::move(key));
}
