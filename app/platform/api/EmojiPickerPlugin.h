#pragma once

// The emoji set that the community feed's emoji panel offers, by category,
// and the emoji used lately (the latest first), which the platform keeps
// between runs.

#include "platform/api/PluginRegistry.h"

#include <QList>
#include <QStringList>

class EmojiPickerPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("emoji_picker"); }

    struct Category
    {
        QString name;
        QStringList emojis;
    };

    virtual QList<Category> categories() const = 0;

    virtual QStringList recents() const = 0;
    // Puts the emoji first among the recents (moving it when it is there
    // already) and keeps at most `limit` of them.
    virtual void addRecent(const QString &emoji, int limit) = 0;
};
