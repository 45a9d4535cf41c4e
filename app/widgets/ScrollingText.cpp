#include "widgets/ScrollingText.h"

#include "widgets/PageStyle.h"

#include <QEvent>
#include <QtMath>

ScrollingText::ScrollingText(int maxLines, QWidget *parent)
    : QTextEdit(parent)
    , m_maxLines(qMax(1, maxLines))
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    PageStyle::applyScrollBars(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    fitHeight();
}

void ScrollingText::setTextColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colour);
    setPalette(palette);
}

void ScrollingText::setText(const QString &text)
{
    if (text == toPlainText())
        return;
    setPlainText(text);
    fitHeight();
}

int ScrollingText::heightOfLines(int lines) const
{
    const qreal line = QFontMetricsF(font()).lineSpacing();
    return qCeil(line * lines + 2 * document()->documentMargin()) + 2 * frameWidth();
}

void ScrollingText::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void ScrollingText::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

QSize ScrollingText::sizeHint() const
{
    return {QTextEdit::sizeHint().width(), m_fitted};
}

QSize ScrollingText::minimumSizeHint() const
{
    return {QTextEdit::minimumSizeHint().width(), heightOfLines(1)};
}

void ScrollingText::fitHeight()
{
    // The text laid out at the width it has: one line at least, maxLines at
    // most; a layout with less room gives it less, and it scrolls.
    document()->setTextWidth(viewport()->width());
    const int content = qCeil(document()->size().height()) + 2 * frameWidth();
    const int fitted = qBound(heightOfLines(1), content, heightOfLines(m_maxLines));
    if (fitted == m_fitted)
        return;
    m_fitted = fitted;
    setMaximumHeight(fitted);
    updateGeometry();
}
