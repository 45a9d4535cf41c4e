#pragma once

#include "platform/api/PluginRegistry.h"

#include <QStringList>
#include <QVariant>

// The persistent key-value preferences store. Values are texts or doubles.
class PreferencesPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("shared_preferences"); }

    // Loads the whole store; a store that cannot be opened throws.
    virtual QMap<QString, QVariant> load() = 0;
    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual bool remove(const QString &key) = 0;
    virtual bool clear() = 0;
};
