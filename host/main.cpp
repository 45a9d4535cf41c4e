// The desktop host program: opens the main window, registers the platform
// services and runs App in the window.

#include "HostPackage.h"
#include "HostStartup.h"
#include "QuitOnSignal.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <latch>
#include <thread>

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
    // Reading the font configuration is the longest step of the start-up and
    // needs no application object: it begins first, beside everything else,
    // and the fonts are listed once the application exists, before the first
    // text is measured. (App's library is loaded by the view controller
    // itself: a second thread loading it only made the first one wait.)
    std::latch applicationMade(1);
    std::jthread fontWarmUp([&applicationMade] {
        FcInit();
        applicationMade.wait();
        QFontDatabase::families();
        QFontMetrics(QApplication::font()).height();
    });
    QApplication app(argc, argv);
    applicationMade.count_down();
    const int status = run(app);
    fontWarmUp.join(); // before the application goes
    return status;
}
