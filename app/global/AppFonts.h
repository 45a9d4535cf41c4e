#pragma once

// The fonts that the program ships and the application font.
//
// The program carries the faces it draws with as resources under :/fonts/
// (cmake/EmbedFonts.cmake puts them there at build time), so that text is
// measured and drawn alike on every machine, whatever fonts the machine has:
// label layouts, elision and line breaks do not depend on the desktop.
//
// install() registers the fonts directly under :/fonts/ and makes the
// screens' family the application font. App's entry registers only the face
// of the first frame before anything draws (installFirstFrameFace(): the
// title bar's text; the splash screen shows the logo alone), and the rest
// once that frame is on the screen; the tests' application registers them
// all at its construction. The
// built-in colour emoji (:/fonts/emoji/, 10.9 MB) is registered only when
// first needed, by installEmoji(): before the first screen that shows
// people's texts and wherever emoji or flags are drawn. Every font of the
// program asks for the screens' family first and the colour emoji second, so
// an emoji in any text draws in colour from then on. A face that the program
// does not ship (a script Inter lacks) still comes from the machine's fonts
// through the usual fallback.

#include <QFont>
#include <QString>
#include <QStringList>

class AppFonts
{
public:
    AppFonts() = delete;

    // The family of the screens' text (fields, buttons, every screen draws
    // with it).
    static QString family() { return QStringLiteral("Inter"); }
    // The family of the built-in colour emoji.
    static QString emojiFamily() { return QStringLiteral("Noto Color Emoji"); }
    // The families every font of the program lists: the screens' family,
    // then the colour emoji for what it lacks.
    static QStringList families() { return {family(), emojiFamily()}; }
    // The application font's size, in logical pixels.
    static constexpr int defaultPixelSize = 14;

    // Registers the shipped text fonts (once) and sets the application font.
    // Call on the UI thread once the QGuiApplication exists. Fonts that do
    // not load are reported on the debug console and left out. Gives
    // whether the screens' family is available.
    static bool install();

    // Registers only the face that the window's first frame draws with (the
    // title bar's semi-bold) and sets the application font. The start-up
    // calls it before the first frame and install() once that frame is on
    // the screen, before any other page is made. Gives whether the screens'
    // family is available.
    static bool installFirstFrameFace();

    // Registers the built-in colour emoji font (once). Call on the UI thread
    // before the first screen that draws people's texts, emoji or flags.
    // Gives whether the emoji family is available.
    static bool installEmoji();

    // The families registered so far, in the order of their files.
    static QStringList installedFamilies();

    // A font of the screens' family (with the colour emoji after it, as
    // families() lists them). The hinting is fixed (vertical only)
    // instead of taken from the desktop's settings, so that horizontal
    // measurements are the same everywhere.
    static QFont font(int pixelSize, int weight = QFont::Normal);
};
