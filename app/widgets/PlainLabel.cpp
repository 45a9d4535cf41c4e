#include "widgets/PlainLabel.h"

#include "global/DirectionControls.h"

PlainLabel::PlainLabel(QWidget *parent)
    : PlainLabel(QString(), parent)
{
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

PlainLabel::PlainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
    : PlainLabel(text, parent)
{
    setFont(font);
    setColour(colour);
}

void PlainLabel::setColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

PlainLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    return new PlainLabel(text, font, colour, parent);
}

QString isolatedText(const QString &userText)
{
    // Its own controls go first: a PDI of its own would end the isolate
    // early and let an override after it reach the program's text.
    const QString own = withoutDirectionControls(userText);
    if (own.isEmpty())
        return own;
    return QChar(0x2068) + own + QChar(0x2069);
}
