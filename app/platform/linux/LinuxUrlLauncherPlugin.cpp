/*
 * Any valid URL with a scheme is accepted and handed to the desktop, which decides whether it
 * opens.
 */
#include "platform/linux/LinuxUrlLauncherPlugin.h"

#include <QDesktopServices>

bool LinuxUrlLauncherPlugin::canLaunch(const QUrl &url) const
{
    return url.isValid() && !url.scheme().isEmpty();
}

bool LinuxUrlLauncherPlugin::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}
