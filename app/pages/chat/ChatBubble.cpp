#include "pages/chat/ChatBubble.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/EmojiPresentation.h"
#include "widgets/WidgetStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kPadX = 14;
constexpr int kPadTop = 10;
constexpr int kPadBottom = 8;
constexpr int kTimeGap = 4;

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QFont textFont()
{
    return WidgetStyle::inter(15);
}

QFont bubbleTimeFont()
{
    return WidgetStyle::inter(11);
}

} // namespace

ChatBubble::ChatBubble(const QString &text, const QString &time, bool dark, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_time(time)
    , m_dark(dark)
{
    setObjectName(QStringLiteral("chatBubble"));
    AccessibleWidgets::setRole(this, QAccessible::StaticText, text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fit();
}

void ChatBubble::setMaximumBubbleWidth(int width)
{
    width = qMax(minimumWidth, width);
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    fit();
}

QSize ChatBubble::textExtent(int width) const
{
    QTextLayout layout(m_text, textFont());
    layout.setTextOption(wrapping());
    const QSizeF extent = EmojiPresentation::layOut(layout, width);
    return {int(std::ceil(extent.width())), int(std::ceil(extent.height()))};
}

QSize ChatBubble::sizeHint() const
{
    const int textWidth = m_maxWidth - 2 * kPadX;
    const QSize text = m_text.isEmpty() ? QSize(0, 0) : textExtent(textWidth);
    const QFontMetrics time(bubbleTimeFont());
    const int width = qBound(minimumWidth, text.width() + 2 * kPadX, m_maxWidth);
    return {width, kPadTop + text.height() + kTimeGap + time.height() + kPadBottom};
}

void ChatBubble::fit()
{
    setFixedSize(sizeHint());
    update();
}

void ChatBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dark ? WidgetStyle::primary() : QColor::fromRgba(0xFFEDEFF5));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);

    const QColor ink = m_dark ? Qt::white : QColor::fromRgba(0xFF1F2A56);
    painter.setPen(ink);
    // Laid out as measured, its emoji in colour.
    QTextLayout text(m_text, textFont());
    text.setTextOption(wrapping());
    EmojiPresentation::layOut(text, width() - 2 * kPadX);
    text.draw(&painter, QPointF(kPadX, kPadTop));

    painter.setFont(bubbleTimeFont());
    QColor faded = ink;
    faded.setAlpha(170);
    painter.setPen(faded);
    const QRect timeArea(kPadX, 0, width() - 2 * kPadX, height() - kPadBottom);
    painter.drawText(timeArea, Qt::AlignRight | Qt::AlignBottom, m_time);
}
