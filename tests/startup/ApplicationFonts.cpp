// Every test's application draws with the fonts that the program ships, as
// the program does: text measures the same on every machine. It shows focus
// marks as the program does too (for the keyboard only).

#include "global/AppFonts.h"
#include "widgets/AppStyle.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

void installApplicationFonts()
{
    // Tests without a GUI application measure no text. A test of the
    // program's start-up leaves the fonts to it (ULVO_TEST_FONTS_BY_APP).
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
        !qEnvironmentVariableIsSet("ULVO_TEST_FONTS_BY_APP"))
        AppFonts::install();
    AppStyle::install(); // widget applications only
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installApplicationFonts)
