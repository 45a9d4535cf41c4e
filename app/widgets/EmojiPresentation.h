#pragma once

// Emoji that a text asks to see in colour. A character followed by U+FE0F
// (variation selector 16) asks for its emoji form: "❤️" is U+2764 U+FE0F.
// Qt takes each character from the first family of the font that has it and
// does not look at the selector, and Inter, the screens' family, has a plain
// heart (so have the sun, the warning sign and a few more): the heart was
// drawn black. The shared text widgets draw such a character, with its
// selector and whatever is joined to it (a keycap, a skin tone, a sequence
// tied by zero width joiners), from the colour emoji font: MaxLinesLabel and
// PlainLabel as they draw, the text fields as they are edited.
//
// A character without the selector keeps the look of the text around it.

#include <QList>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextLayout>

class QLineEdit;
class QPlainTextEdit;

class EmojiPresentation
{
public:
    EmojiPresentation() = delete;

    // Whether the text asks for an emoji form anywhere.
    static bool asksForEmoji(QStringView text);
    // The stretches of the text to draw from the colour emoji font, each a
    // whole character as the reader sees it, in order and apart.
    static QList<QTextLayout::FormatRange> ranges(QStringView text);
    // The format of those stretches: the colour emoji family.
    static QTextCharFormat format();
    // Lays out the layout's text in lines of `width`, one under the other,
    // its emoji in colour and the `more` formats (a selection) over them;
    // gives the size the lines take.
    static QSizeF layOut(QTextLayout &layout, qreal width, const QList<QTextLayout::FormatRange> &more = {});

    // The field draws them in colour as it is edited (a highlighter of its
    // document, which changes neither the text nor its undo steps).
    static void showInColour(QPlainTextEdit *field);
    // The same for a one-line field: the formats go to the field as an
    // input method's formats (the only way a QLineEdit takes any), again at
    // every change of its text. Password fields are left as they are.
    static void showInColour(QLineEdit *field);
};
