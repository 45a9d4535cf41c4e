// Every test's application draws with the fonts that the program ships, as
// the program does: text measures the same on every machine.

#include "global/AppFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

void installApplicationFonts()
{
    // Tests without a GUI application measure no text.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        AppFonts::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installApplicationFonts)
