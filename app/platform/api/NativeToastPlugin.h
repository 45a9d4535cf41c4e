#pragma once

// A short notice shown by the desktop outside the main window.

#include "platform/api/PluginRegistry.h"

class NativeToastPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("native_toast"); }

    // Shows the text for about two seconds; a new toast replaces the one shown.
    virtual void showToast(const QString &text) = 0;
};
