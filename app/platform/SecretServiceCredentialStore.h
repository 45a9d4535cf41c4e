#pragma once

// The credential store of the Linux desktop: the Secret Service (GNOME
// keyring, KWallet) through QtKeychain, never a plain file. Every job has a
// time limit, so a keyring that does not answer gives CredentialStoreError
// instead of a wait without end, and later operations fail at once until the
// job that had no answer has ended.
//
// QtKeychain lives in the library UlvoKeychain (app/ondemand/keychain),
// loaded at the first operation rather than with the program. Should it be
// missing, every operation fails with CredentialStoreError, as with no
// Secret Service.

#include "platform/CredentialStore.h"

#include <QString>

#include <chrono>
#include <memory>

class SecretServiceCredentialStore : public CredentialStore
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    // The library's entry point: a store of the service with that time limit.
    using Entry = CredentialStore *(*)(const QString &service, qint64 timeoutMs);

    explicit SecretServiceCredentialStore(QString service = QStringLiteral("quorvantel"),
                                          std::chrono::milliseconds timeout = defaultTimeout);
    ~SecretServiceCredentialStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QString service() const { return m_service; }

private:
    // The store on QtKeychain, made at the first call; raises
    // CredentialStoreError when the library cannot be loaded.
    CredentialStore &store();

    QString m_service;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<CredentialStore> m_store;
};
