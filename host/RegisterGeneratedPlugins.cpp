/*
 * Builds the Linux implementation of each platform service and registers it under its plugin name
 * in the view's registry. Services bound to the window are handed the host window.
 */
#include "RegisterGeneratedPlugins.h"

#include "HostPackage.h"
#include "platform/api/AppView.h"
#include "platform/linux/FrameWindow.h"
#include "platform/linux/LinuxEmojiPickerPlugin.h"
#include "platform/linux/LinuxFirebaseAuthPlugin.h"
#include "platform/linux/LinuxFirebaseCorePlugin.h"
#include "platform/linux/LinuxGeolocationPlugin.h"
#include "platform/linux/LinuxNativeToastPlugin.h"
#include "platform/linux/LinuxPackageInfoPlugin.h"
#include "platform/linux/LinuxPathProviderPlugin.h"
#include "platform/linux/LinuxPreferencesPlugin.h"
#include "platform/linux/LinuxSerialPortPlugin.h"
#include "platform/linux/LinuxUrlLauncherPlugin.h"
#include "platform/linux/LinuxWindowFramePlugin.h"
#include "platform/linux/LinuxWindowManagerPlugin.h"

// The plugins of the table that App never uses are not built on Linux:
// network connectivity, desktop web-view sign-in, desktop window, desktop
// window utilities, printing, screen retriever and video player.
void RegisterGeneratedPlugins(AppView *registry)
{
    PluginRegistry &plugins = registry->registry();
    // qobject_cast gives null when the host window is not a FrameWindow; the window frame and
    // window manager plugins then receive null.
    auto *window = qobject_cast<FrameWindow *>(registry->hostWindow());
    // One core instance is shared: the auth plugin holds it, and the same object is registered as
    // the core plugin, so both refer to one object.
    auto firebaseCore = std::make_shared<LinuxFirebaseCorePlugin>();

    // The frame plugin gets both the window and the view, while the window manager plugin further
    // down gets only the window.
    plugins.registerPlugin(WindowFramePlugin::pluginName(),
                           std::make_shared<LinuxWindowFramePlugin>(window, registry));
    plugins.registerPlugin(EmojiPickerPlugin::pluginName(), std::make_shared<LinuxEmojiPickerPlugin>());
    plugins.registerPlugin(NativeToastPlugin::pluginName(), std::make_shared<LinuxNativeToastPlugin>());
    plugins.registerPlugin(FirebaseAuthPlugin::pluginName(), std::make_shared<LinuxFirebaseAuthPlugin>(firebaseCore));
    plugins.registerPlugin(FirebaseCorePlugin::pluginName(), firebaseCore);
    plugins.registerPlugin(SerialPortPlugin::pluginName(), std::make_shared<LinuxSerialPortPlugin>());
    plugins.registerPlugin(GeolocationPlugin::pluginName(), std::make_shared<LinuxGeolocationPlugin>());
    // The package info plugin answers with the values HostPackage builds from the build's macros.
    plugins.registerPlugin(PackageInfoPlugin::pluginName(),
                           std::make_shared<LinuxPackageInfoPlugin>(HostPackage::info()));
    plugins.registerPlugin(PathProviderPlugin::pluginName(), std::make_shared<LinuxPathProviderPlugin>());
    plugins.registerPlugin(PreferencesPlugin::pluginName(), std::make_shared<LinuxPreferencesPlugin>());
    plugins.registerPlugin(UrlLauncherPlugin::pluginName(), std::make_shared<LinuxUrlLauncherPlugin>());
    plugins.registerPlugin(WindowManagerPlugin::pluginName(), std::make_shared<LinuxWindowManagerPlugin>(window));
}
