#pragma once

// An in-memory preferences store for tests. It can be told to fail loading
// (load() throws, like a store that cannot be opened) or to reject writes
// (setValue/remove/clear give false and change nothing).
//
// Like the real store it may be used from several threads at once (the
// clear at logout runs on a pool thread while a test reads what it holds).

#include "platform/api/PreferencesPlugin.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <mutex>

class MemoryPreferences : public PreferencesPlugin
{
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(QMap<QString, QVariant> initial);

    QMap<QString, QVariant> load() override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool clear() override;

    void setFailLoad(bool fail);
    void setFailWrites(bool fail);

    // What the store holds now, and how often it was loaded.
    QMap<QString, QVariant> values() const;
    int loadCount() const;

private:
    mutable std::mutex m_mutex;
    QMap<QString, QVariant> m_values;
    bool m_failLoad = false;
    bool m_failWrites = false;
    int m_loadCount = 0;
};
