#pragma once

// An in-memory preferences store for tests. It can be told to fail loading
// (load() throws, like a store that cannot be opened) or to reject writes
// (setValue/remove/clear give false and change nothing).

#include "platform/api/PreferencesPlugin.h"

#include <QMap>
#include <QString>
#include <QVariant>

class MemoryPreferences : public PreferencesPlugin
{
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(QMap<QString, QVariant> initial);

    QMap<QString, QVariant> load() override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool clear() override;

    void setFailLoad(bool fail) { m_failLoad = fail; }
    void setFailWrites(bool fail) { m_failWrites = fail; }

    // What the store holds now, and how often it was loaded.
    QMap<QString, QVariant> values() const { return m_values; }
    int loadCount() const { return m_loadCount; }

private:
    QMap<QString, QVariant> m_values;
    bool m_failLoad = false;
    bool m_failWrites = false;
    int m_loadCount = 0;
};
