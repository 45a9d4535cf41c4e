#pragma once

// The emoji set that the community feed's emoji picker offers, by category.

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
};
