#pragma once

// Opens addresses in the user's browser (or the handler of their scheme).

#include "platform/api/PluginRegistry.h"

#include <QUrl>

class UrlLauncherPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("url_launcher"); }

    virtual bool canLaunch(const QUrl &url) const = 0;
    // Returns whether a handler took the address.
    virtual bool launch(const QUrl &url) = 0;
};
