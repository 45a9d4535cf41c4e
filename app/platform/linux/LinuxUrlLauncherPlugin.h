#pragma once

#include "platform/api/UrlLauncherPlugin.h"

// Hands addresses to the desktop (xdg-open and friends).
class LinuxUrlLauncherPlugin : public UrlLauncherPlugin
{
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};
