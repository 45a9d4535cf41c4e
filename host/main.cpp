// The desktop host program: opens the main window, registers the platform
// services and runs App in the window.

#include "HostPackage.h"
#include "HostStartup.h"
#include "QuitOnSignal.h"
#include "SingleInstance.h"

#include <QApplication>

namespace {

int run(QApplication &app)
{
    HostPackage::nameApplication();

    SingleInstance instance;
    if (!instance.claim())
        return 0; // the running launch shows its window

    QuitOnSignal quitOnSignal;
    HostStartup startup;
    QObject::connect(&instance, &SingleInstance::showRequested, &startup, &HostStartup::showWindow);
    if (!startup.start())
        return 1;
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return run(app);
}
