/*
 * Keeps credentials in a map and logs each finished operation as "read:key", "write:key" or
 * "remove:key". Every operation first awaits pause(), which sleeps for that operation's delay and
 * then throws if the store is set to fail, so a failed call leaves the values and the log
 * untouched.
 */
#include "MemoryCredentialStore.h"

#include <QCoroTimer>

MemoryCredentialStore::MemoryCredentialStore(QMap<QString, QString> initial)
    : m_values(std::move(initial))
{
}

void MemoryCredentialStore::setDelay(std::chrono::milliseconds delay)
{
    // Sets all three delays at once; the per-operation overload changes only one.
    m_readDelay = m_writeDelay = m_removeDelay = delay;
}

void MemoryCredentialStore::setDelay(Operation operation, std::chrono::milliseconds delay)
{
    switch (operation) {
    case Operation::Read: m_readDelay = delay; break;
    case Operation::Write: m_writeDelay = delay; break;
    case Operation::Remove: m_removeDelay = delay; break;
    }
}

QCoro::Task<void> MemoryCredentialStore::pause(Operation operation)
{
    const auto delay = operation == Operation::Read    ? m_readDelay
                       : operation == Operation::Write ? m_writeDelay
                                                       : m_removeDelay;
    // A zero or negative delay skips the sleep, so the operation completes without awaiting a
    // timer.
    if (delay.count() > 0)
        co_await QCoro::sleepFor(delay);
    if (m_failing)
        throw CredentialStoreError("The credential store is unavailable (test store told to fail)");
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    co_await pause(Operation::Read);
    m_operations << QStringLiteral("read:") + key;
    const auto it = m_values.constFind(key);
    // A missing key reads as std::nullopt, not as an empty string.
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> MemoryCredentialStore::write(QString key, QString value)
{
    co_await pause(Operation::Write);
    m_operations << QStringLiteral("write:") + key;
    m_values.insert(key, value);
}

QCoro::Task<void> MemoryCredentialStore::remove(QString key)
{
    co_await pause(Operation::Remove);
    m_operations << QStringLiteral("remove:") + key;
    m_values.remove(key);
}
