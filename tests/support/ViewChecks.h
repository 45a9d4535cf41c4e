#pragma once

// Checks of what a page draws, shared by the page tests: text from outside
// the program shown as markup, wrapped labels cut short, colours as painted.

#include <QColor>
#include <QStringList>

class QFont;
class QLabel;
class QWidget;

// A text that a label reading markup would turn into formatting: a bold
// tag, an image and a link.
QString hostileText(const QString &marker);

// The texts of the labels under `root` (itself included) that read their
// text as markup (rich text, or automatic text that looks like markup).
QStringList labelsReadingMarkup(QWidget *root);

// Whether a word-wrapped label has the height its lines need at its width.
bool showsAllLines(const QLabel *label);

// Whether the characters of `text` from `from` on stand left to right, each
// right of the one before, when the text is laid out on one line in `font`
// (a direction control before them may have turned them around).
bool readsLeftToRight(const QString &text, int from, const QFont &font);

// Where the caret stands before each character of `text` (and after the
// last), from the left, when the text is laid out on one line in `font`.
QList<qreal> caretPositions(const QString &text, const QFont &font);

// How many pixels of the widget, as it paints itself, are within `tolerance`
// of `colour` in each channel.
int paintedPixels(QWidget *widget, const QColor &colour, int tolerance = 40);
