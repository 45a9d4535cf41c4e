#include "ondemand/keychain/QtKeychainCredentialStore.h"

#include "ondemand/keychain/SecretServicePrompts.h"

#include <QCoroSignal>
#include <QDebug>

#include <qt6keychain/keychain.h>

namespace {

template <typename T>
std::unique_ptr<T, QtKeychainCredentialStore::JobDeleter> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<T, QtKeychainCredentialStore::JobDeleter> job(new T(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QString failure(const char *what, const QString &key, const QString &reason)
{
    return QStringLiteral("The credential store could not %1 \"%2\": %3")
        .arg(QString::fromLatin1(what), key, reason);
}

// Jobs that ran out of time and have not ended yet. QtKeychain runs the
// process's jobs one after another, so every later job would wait for them.
int timedOutJobs = 0;

} // namespace

void QtKeychainCredentialStore::JobDeleter::operator()(QKeychain::Job *job) const
{
    // Jobs that finished on time go with the event loop's next turn.
    if (job)
        job->deleteLater();
}

QtKeychainCredentialStore::QtKeychainCredentialStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_timeout(timeout)
{
}

QCoro::Task<void> QtKeychainCredentialStore::finish(JobHandle &job, const char *what, QString key)
{
    // Behind a job that had no answer, a new one would only wait as long
    // again: until that job ends, operations fail at once.
    if (timedOutJobs > 0)
        throw CredentialStoreError(
            failure(what, key, QStringLiteral("an earlier request has had no answer yet")).toStdString());
    SecretServicePrompts::startWatching();
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, m_timeout);
    if (finished)
        co_return;
    if (SecretServicePrompts::promptOpened()) {
        // The service has answered and shows the user a window of its own
        // (the password of a new keyring, an unlock): the job ends when the
        // user does, however long that takes. libsecret waits for the prompt
        // without a limit; each of its other calls has D-Bus's own time-out.
        qInfo().noquote() << "The Secret Service asks the user; waiting for the answer to" << what << key;
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        co_return;
    }
    // The job is still queued or running: it must not be deleted under
    // QtKeychain's feet, so it deletes itself once it is done.
    ++timedOutJobs;
    QObject::connect(job.get(), &QKeychain::Job::finished, [] { --timedOutJobs; });
    job->setAutoDelete(true);
    job.release();
    const auto message = failure(what, key, QStringLiteral("no answer within %1 s").arg(m_timeout.count() / 1000.0));
    qWarning().noquote() << message;
    throw CredentialStoreError(message.toStdString());
}

QCoro::Task<std::optional<QString>> QtKeychainCredentialStore::read(QString key)
{
    JobHandle job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await finish(job, "read", key);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return static_cast<QKeychain::ReadPasswordJob *>(job.get())->textData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throw CredentialStoreError(failure("read", key, job->errorString()).toStdString());
    }
}

QCoro::Task<void> QtKeychainCredentialStore::write(QString key, QString value)
{
    auto writeJob = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    writeJob->setTextData(value);
    JobHandle job = std::move(writeJob);
    co_await finish(job, "write", key);
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError(failure("write", key, job->errorString()).toStdString());
}

QCoro::Task<void> QtKeychainCredentialStore::remove(QString key)
{
    JobHandle job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await finish(job, "remove", key);
    const auto error = job->error();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        throw CredentialStoreError(failure("remove", key, job->errorString()).toStdString());
}

CredentialStore *ulvo_keychain_store(const QString &service, qint64 timeoutMs)
{
    return new QtKeychainCredentialStore(service, std::chrono::milliseconds(timeoutMs));
}
