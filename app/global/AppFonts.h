#pragma once

// The fonts that the program ships and the application font.
//
// The program carries the faces it draws with as resources under :/fonts/
// (cmake/EmbedFonts.cmake puts them there at build time), so that text is
// measured and drawn alike on every machine, whatever fonts the machine has:
// label layouts, elision and line breaks do not depend on the desktop.
//
// install() registers every font under :/fonts/ and makes the screens'
// family the application font. App's entry calls it before anything draws;
// the tests' application does the same at its construction. A face that
// the program does not ship (an emoji, a script Inter lacks) still comes
// from the machine's fonts through the usual fallback.

#include <QFont>
#include <QString>
#include <QStringList>

class AppFonts
{
public:
    AppFonts() = delete;

    // The family of the screens' text (the Parts name it for fields and
    // buttons; every screen draws with it).
    static QString family() { return QStringLiteral("Inter"); }
    // The application font's size, in logical pixels.
    static constexpr int defaultPixelSize = 14;

    // Registers the shipped fonts (once) and sets the application font.
    // Call on the UI thread once the QGuiApplication exists. Fonts that do
    // not load are reported on the debug console and left out. Gives
    // whether the screens' family is available.
    static bool install();

    // The families registered by install(), in the order of their files.
    static QStringList installedFamilies();

    // A font of the screens' family. The hinting is fixed (vertical only)
    // instead of taken from the desktop's settings, so that horizontal
    // measurements are the same everywhere.
    static QFont font(int pixelSize, int weight = QFont::Normal);
};
