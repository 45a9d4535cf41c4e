#pragma once

// Colours and fonts of the shared controls. Sizes are logical pixels.

#include <QColor>
#include <QFont>

class WidgetStyle
{
public:
    // Primary controls (buttons, field text); their labels are white.
    static QColor primary() { return QColor::fromRgba(0xFF444C85); }
    // The drop-down arrow.
    static QColor arrow() { return QColor::fromRgba(0xFF202962); }
    // The drop-down button's fill.
    static QColor dropdownBackground() { return QColor::fromRgba(0xFFF2F3F5); }
    static QColor lightGreen() { return QColor::fromRgba(0xFF8BC34A); }
    static QColor errorRed() { return QColor::fromRgba(0xFFF44336); }
    // Text on white surfaces.
    static QColor bodyText() { return QColor::fromRgba(0xDD000000); }
    // The dimming layer behind a dialog.
    static QColor barrier() { return QColor::fromRgba(0x8A000000); }

    // Inter, the face the program ships (AppFonts).
    static QFont inter(int pixelSize, int weight = QFont::Normal);

    // Field text and hints: Inter 14, regular.
    static QFont fieldFont() { return inter(14); }
    // The default text of dialogs and lists.
    static QFont bodyFont() { return inter(14); }
};
