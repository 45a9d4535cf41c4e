#pragma once

// The title bar's text as a picture.
//
// The first frame is drawn before the program's faces are registered:
// registering one makes fontconfig and FreeType read the whole file, which
// was a fifth of what the start-up adds to an empty window. So the build
// draws the window's first title with the face the program ships, at the
// usual screen scales (host/CMakeLists.txt), and the title bar shows that
// picture wherever it has one for the text and the screen. Another text or
// scale is drawn with the font; at the first frame that comes once the
// faces are in (the application font's change repaints the title bar).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class TitleText
{
public:
    TitleText() = delete;

    // The window's title until the program names it.
    static QString firstTitle() { return QStringLiteral("Ulvo"); }
    // The screen scales, in hundredths, that the build draws the first title at.
    static constexpr int Scales[] = {100, 125, 150, 175, 200};
    // The height of the box the text is centred in: the title bar without its
    // bottom line.
    static constexpr int BoxHeight = 33;
    // How much wider a picture is than its text on either side, for the
    // antialiased edges of the first and last glyphs.
    static constexpr int Margin = 1;

    // The title bar's colours, in a window that is active or not.
    static QColor background(bool active);
    static QColor pen(bool active);
    // The title's font, made from the application font.
    static QFont font(QFont applicationFont);
    // The text as the title bar draws it at the left of its box, on the bar's
    // colour, for a screen of the ratio. (Drawn on the bar's colour, not
    // blended later: Qt blends text on an opaque surface in its own way.)
    static QImage draw(const QString &text, const QFont &font, qreal ratio, bool active);
    // The build's picture of the text for a screen of the ratio; a null image
    // where the build drew none.
    static QImage carried(const QString &text, qreal ratio, bool active);
    // How wide the text is (in device-independent pixels) in its picture.
    static int advance(const QImage &picture);
};
