#pragma once

#include "platform/api/EmojiPickerPlugin.h"

// A fixed emoji set; the desktop's emoji font draws them.
class LinuxEmojiPickerPlugin : public EmojiPickerPlugin
{
public:
    QList<Category> categories() const override;
};
