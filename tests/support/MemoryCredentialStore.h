#pragma once

// An in-memory credential store for tests. Each operation may take an
// artificial delay (so that callers which do not keep the issue order are
// caught), and the store can be told to fail every operation with
// CredentialStoreError. A value is applied when its operation completes, i.e.
// after the delay.

#include "platform/CredentialStore.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>

class MemoryCredentialStore : public CredentialStore
{
public:
    enum class Operation { Read, Write, Remove };

    MemoryCredentialStore() = default;
    explicit MemoryCredentialStore(QMap<QString, QString> initial);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // Delay of every operation, or of one kind of operation.
    void setDelay(std::chrono::milliseconds delay);
    void setDelay(Operation operation, std::chrono::milliseconds delay);
    void setFailing(bool failing) { m_failing = failing; }

    // What the store holds now.
    QMap<QString, QString> values() const { return m_values; }
    // The operations in the order they were applied: "read:KEY", "write:KEY",
    // "remove:KEY" (never the values).
    QStringList operations() const { return m_operations; }

private:
    QCoro::Task<void> pause(Operation operation);

    QMap<QString, QString> m_values;
    QStringList m_operations;
    std::chrono::milliseconds m_readDelay{0};
    std::chrono::milliseconds m_writeDelay{0};
    std::chrono::milliseconds m_removeDelay{0};
    bool m_failing = false;
};
