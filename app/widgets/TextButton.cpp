/*
 * Draws a TextButton's text inside a margin of 4 on each side, which leaves room for the focus
 * mark. It sizes the button from the text's bounding box, measured at the current width when the
 * flags wrap and on one unbounded line otherwise.
 */
#include "widgets/TextButton.h"

#include "widgets/AppStyle.h"

#include <QKeyEvent>
#include <QPainter>

TextButton::TextButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(palette().color(QPalette::WindowText))
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the focus where it is; the keyboard reaches it with Tab.
    setFocusPolicy(Qt::TabFocus);
}

void TextButton::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void TextButton::setTextFlags(int flags)
{
    m_flags = flags;
    updateGeometry();
    update();
}

QRect TextButton::textBounds(int width) const
{
    // A width of 100 leaves 92 for the text. A width of 8 or less still leaves 1, and no width
    // leaves the text unbounded.
    const int inner = width > 0 ? qMax(1, width - 2 * margin) : QWIDGETSIZE_MAX;
    return fontMetrics().boundingRect(QRect(0, 0, inner, QWIDGETSIZE_MAX), m_flags, text());
}

QRect TextButton::textRect() const
{
    return rect().adjusted(margin, margin, -margin, -margin);
}

QSize TextButton::sizeHint() const
{
    // Without wrapping, or before the button has a width, the text is measured on one unbounded
    // line.
    const QRect bounds = textBounds(hasHeightForWidth() && width() > 0 ? width() : -1);
    return bounds.size() + QSize(2 * margin, 2 * margin);
}

bool TextButton::hasHeightForWidth() const
{
    return m_flags & Qt::TextWordWrap;
}

int TextButton::heightForWidth(int width) const
{
    return textBounds(width).height() + 2 * margin;
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color);
    painter.drawText(textRect(), m_flags, text());
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, rect(), 6);
}

void TextButton::keyPressEvent(QKeyEvent *event)
{
    // Keys that pressOnEnter does not take are left to QAbstractButton.
    if (!AppStyle::pressOnEnter(this, event))
        QAbstractButton::keyPressEvent(event);
}
