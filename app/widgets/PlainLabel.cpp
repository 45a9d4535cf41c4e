#include "widgets/PlainLabel.h"

#include "global/DirectionControls.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/EmojiPresentation.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// A line width for a text that does not wrap.
constexpr qreal unbounded = 1e6;

QSize roundedUp(const QSizeF &size)
{
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

} // namespace

PlainLabel::PlainLabel(QWidget *parent)
    : PlainLabel(QString(), parent)
{
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    AccessibleWidgets::install(); // read without the isolates of its text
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

QMargins PlainLabel::textMargins() const
{
    const QRect all = rect();
    const QRect contents = contentsRect();
    QMargins margins(contents.left() - all.left() + margin(), contents.top() - all.top() + margin(),
                     all.right() - contents.right() + margin(), all.bottom() - contents.bottom() + margin());
    // As QLabel: without an indent of its own, a framed label's text stands
    // half an x from the frame on its aligned side.
    const int indent = this->indent() >= 0 ? this->indent()
                                           : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (align & Qt::AlignLeft)
        margins.setLeft(margins.left() + indent);
    if (align & Qt::AlignRight)
        margins.setRight(margins.right() + indent);
    if (align & Qt::AlignTop)
        margins.setTop(margins.top() + indent);
    if (align & Qt::AlignBottom)
        margins.setBottom(margins.bottom() + indent);
    return margins;
}

bool PlainLabel::drawsItself() const
{
    const QString &shown = text();
    return EmojiPresentation::asksForEmoji(shown)
        || std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return isDirectionControl(c.unicode()); });
}

QSizeF PlainLabel::layOut(QTextLayout &layout, qreal width) const
{
    // Standing alone in its label, a text's override still reverses the
    // rest of it ("exe.live" read as "evil.exe"): the controls that reach
    // past the text are neutralised where it is shown (its own isolates
    // stay); the label's text() stays as it was given.
    QString shown = withStrayDirectionControlsNeutralised(text());
    shown.replace(u'\n', QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> selection;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = selectionStart();
        selected.length = int(selectedText().size());
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selection.append(selected);
    }
    return EmojiPresentation::layOut(layout, width, selection);
}

QSize PlainLabel::sizeHint() const
{
    if (!drawsItself())
        return QLabel::sizeHint();
    if (wordWrap()) {
        const int width = QLabel::sizeHint().width();
        return {width, heightForWidth(width)};
    }
    QTextLayout layout;
    const QMargins margins = textMargins();
    return roundedUp(layOut(layout, unbounded)).grownBy(margins);
}

QSize PlainLabel::minimumSizeHint() const
{
    if (!drawsItself())
        return QLabel::minimumSizeHint();
    if (wordWrap()) {
        const int width = QLabel::minimumSizeHint().width();
        return {width, heightForWidth(width)};
    }
    return sizeHint();
}

int PlainLabel::heightForWidth(int width) const
{
    if (!wordWrap() || !drawsItself())
        return QLabel::heightForWidth(width);
    const QMargins margins = textMargins();
    QTextLayout layout;
    const QSizeF size = layOut(layout, width - margins.left() - margins.right());
    return int(std::ceil(size.height())) + margins.top() + margins.bottom();
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = rect().marginsRemoved(textMargins());
    QTextLayout layout;
    const QSizeF size = layOut(layout, std::max(area.width(), 0));
    qreal top = area.top();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignBottom)
        top = area.top() + area.height() - size.height();
    else if (vertical & Qt::AlignVCenter)
        top = area.top() + (area.height() - size.height()) / 2;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

PlainLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    return new PlainLabel(text, font, colour, parent);
}

QString isolatedText(const QString &userText)
{
    // A stray PDI of its own would end the isolate early and let an
    // override after it reach the program's text.
    const QString own = withStrayDirectionControlsNeutralised(userText);
    if (own.isEmpty())
        return own;
    return QChar(0x2068) + own + QChar(0x2069);
}
