#pragma once

// Reads Unicode's emoji-test.txt (Debian's unicode-data package installs it
// under /usr/share/unicode/emoji/): the fully-qualified emoji, in the file's
// order, grouped by its "# group:" lines. Emoji with a skin-tone modifier
// are left out (their base form stands for them), and so are groups that
// end up empty (the components).

#include "platform/api/EmojiPickerPlugin.h"

#include <QString>

class EmojiTestFile
{
public:
    EmojiTestFile() = delete;

    static constexpr const char *defaultPath = "/usr/share/unicode/emoji/emoji-test.txt";

    static QList<EmojiPickerPlugin::Category> parse(const QString &text);
    // Reads and parses a file; empty when it cannot be read.
    static QList<EmojiPickerPlugin::Category> read(const QString &path);
};
