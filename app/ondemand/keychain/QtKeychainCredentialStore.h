#pragma once

// SecretServiceCredentialStore's work: the Secret Service (GNOME keyring,
// KWallet) through QtKeychain, never a plain file. Every job has a time
// limit, so a keyring that does not answer gives CredentialStoreError instead
// of a wait without end; while a job that ran out of time has not ended, later
// operations fail at once instead of queueing behind it. The limit is for a
// service that does not answer: once the service has opened a prompt of its
// own (SecretServicePrompts), the job waits for the user.

#include "platform/CredentialStore.h"

#include <QString>

#include <chrono>
#include <memory>

namespace QKeychain {
class Job;
}

class QtKeychainCredentialStore final : public CredentialStore
{
public:
    QtKeychainCredentialStore(QString service, std::chrono::milliseconds timeout);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QString service() const { return m_service; }

    struct JobDeleter
    {
        void operator()(QKeychain::Job *job) const;
    };
    using JobHandle = std::unique_ptr<QKeychain::Job, JobDeleter>;

private:
    // Starts the job and waits for it within the time limit, or for as long
    // as the Secret Service's own prompt takes. A job that runs out of time is
    // handed over to delete itself whenever it finishes, and this throws
    // CredentialStoreError.
    QCoro::Task<void> finish(JobHandle &job, const char *what, QString key);

    QString m_service;
    std::chrono::milliseconds m_timeout;
};

// The entry point of libUlvoKeychain.so (SecretServiceCredentialStore::Entry).
extern "C" Q_DECL_EXPORT CredentialStore *ulvo_keychain_store(const QString &service, qint64 timeoutMs);
