/*
 * Records each address it is asked about or told to launch, and answers with launchable.
 */
#include "FakeUrlLauncher.h"

#include "platform/api/PluginRegistry.h"

bool FakeUrlLauncher::canLaunch(const QUrl &url) const
{
    asked.append(url);
    return launchable;
}

bool FakeUrlLauncher::launch(const QUrl &url)
{
    launched.append(url);
    return launchable;
}

void FakeUrlLauncher::reset()
{
    launchable = true;
    asked.clear();
    launched.clear();
}

std::shared_ptr<FakeUrlLauncher> FakeUrlLauncher::installed()
{
    // Built and registered once per process, on the first call; the static keeps the same instance
    // for every later call.
    static const std::shared_ptr<FakeUrlLauncher> fake = [] {
        auto launcher = std::make_shared<FakeUrlLauncher>();
        PluginRegistry::instance().registerPlugin(UrlLauncherPlugin::pluginName(), launcher);
        return launcher;
    }();
    return fake;
}
