#pragma once

// The label for text that comes from outside the program: names, stages,
// titles, posts, comments and messages from the server or other users, and
// any text built from them. It is always plain text, never read as markup
// (a QLabel of Qt::AutoText turns "<span style=...>" or "<img ...>" into
// formatting), so a user name of "<b>x</b>" shows those eight characters at
// the label's own size.
//
// Only the program's own fixed texts (a sentence with a link, say) may use a
// rich-text QLabel.
//
// A text that asks for emoji in colour ("❤️", see EmojiPresentation) is
// drawn and measured by the label itself, those characters from the colour
// emoji font; so is a text with direction controls, drawn with those that
// would reach past it neutralised (withStrayDirectionControlsNeutralised:
// an override in a name reverses nothing), while text() keeps them. Any
// other text is drawn by QLabel.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

class QTextLayout;

class PlainLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
    PlainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);

    void setColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Whether the label draws and measures its text itself (see above).
    bool drawsItself() const;
    // From the label's edges to its text: frame, margin and indent.
    QMargins textMargins() const;
    // Lays the text out in lines of `width` (wrapped when the label wraps
    // its words) with its emoji in colour; gives the size it takes.
    QSizeF layOut(QTextLayout &layout, qreal width) const;
};

// A plain label in a font and colour.
PlainLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent);

// Text of a user, kept to itself inside a text the program composes around it
// ("Patient - " + stage + " · " + date): direction controls in it (an RTL
// override, say) then cannot reorder what follows. Wraps it in a Unicode
// first-strong isolate, after neutralising those of its own controls that
// could reach out of it (withStrayDirectionControlsNeutralised): a PDI of its
// own would end the isolate early. Isolates it opens and closes itself stay.
QString isolatedText(const QString &userText);
