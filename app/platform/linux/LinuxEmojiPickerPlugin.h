#pragma once

#include "platform/api/EmojiPickerPlugin.h"

#include <QString>

#include <optional>

// The emoji of Unicode's test data (Debian's unicode-data package), read at
// first use; the desktop's colour emoji font (the program ships Noto Color
// Emoji) draws them. The recents live in a small UTF-8 file, one emoji per
// line, under the user's configuration folder.
class LinuxEmojiPickerPlugin : public EmojiPickerPlugin
{
public:
    // Empty paths: the system's data file and the default recents file.
    explicit LinuxEmojiPickerPlugin(QString dataPath = {}, QString recentsPath = {});

    QList<Category> categories() const override;
    QStringList recents() const override;
    void addRecent(const QString &emoji, int limit) override;

    QString dataPath() const { return m_dataPath; }
    QString recentsPath() const { return m_recentsPath; }

private:
    QString m_dataPath;
    QString m_recentsPath;
    mutable std::optional<QList<Category>> m_categories;
    mutable std::optional<QStringList> m_recents;
};
