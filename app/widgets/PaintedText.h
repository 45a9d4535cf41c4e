#pragma once

// Widgets that paint their own text (rather than through a QLabel) are
// invisible to screen readers by default: Qt's generic accessible interface
// of a widget reports the role Client with an empty name. Such a widget
// derives from PaintedText as well, says what text it shows, calls
// PaintedText::announce() from its constructor and textChanged() when the
// text changes: assistive tools then read it as static text, with that text
// as its name (an accessible name set on the widget still comes first).

#include <QAccessible>
#include <QString>

class QWidget;

class PaintedText
{
public:
    virtual ~PaintedText() = default;
    // The text as the widget shows it (whole, even where it is cut short).
    virtual QString paintedText() const = 0;
    // How the text is read: as static text, or as an alert (told as the
    // widget becomes shown, the role being there from the start;
    // textChanged() while it shows also sends an Alert event, which Qt
    // 6.4's AT-SPI bridge drops).
    virtual QAccessible::Role paintedTextRole() const { return QAccessible::StaticText; }

    // Makes the program's accessible interfaces known to Qt (once; before
    // the first such widget is asked for its interface).
    static void announce();
    // Tells assistive tools that `widget`'s name changed.
    static void textChanged(QWidget *widget);
};
