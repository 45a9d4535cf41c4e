#pragma once

// A UrlLauncherPlugin for tests: records the addresses it is asked about and
// told to open, and says yes or no as told. Nothing leaves the machine.

#include "platform/api/UrlLauncherPlugin.h"

#include <QList>
#include <QUrl>

#include <memory>

class FakeUrlLauncher : public UrlLauncherPlugin
{
public:
    // Whether canLaunch says yes (and launch succeeds).
    bool launchable = true;
    mutable QList<QUrl> asked; // canLaunch, in order
    QList<QUrl> launched;      // launch, in order

    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;

    // Forgets what it was asked and says yes again.
    void reset();

    // The fake registered as the process's url_launcher plugin (registered
    // on the first call; later calls give the same one).
    static std::shared_ptr<FakeUrlLauncher> installed();
};
