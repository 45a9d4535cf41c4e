/*
 * Measures and paints a message bubble with two caches. textExtent keeps the last measured size by
 * width, and layoutAt keeps the last QTextLayout by width for painting. fit sets a fixed size from
 * sizeHint, so the parent layout cannot stretch the bubble. The constructor and
 * setMaximumBubbleWidth both call fit.
 */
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

ChatBubble::ChatBubble(const QString &text, const QString &time, bool dark, int maximumWidth, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_time(time)
    , m_dark(dark)
    , m_maxWidth(qMax(minimumWidth, maximumWidth))
{
    setObjectName(QStringLiteral("chatBubble"));
    AccessibleWidgets::setRole(this, QAccessible::StaticText, text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fit();
}

ChatBubble::~ChatBubble() = default;

void ChatBubble::setMaximumBubbleWidth(int width)
{
    // Widths below minimumWidth are raised to it, so 60 becomes 100; an unchanged width skips the
    // relayout entirely.
    width = qMax(minimumWidth, width);
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    fit();
}

QSize ChatBubble::textExtent(int width) const
{
    // Only a new width costs a layout; repeated size queries at one width return m_extent.
    if (width != m_extentWidth) {
        QSizeF extent;
        // When there is no kept layout yet, or the kept one is at this width, the measurement
        // builds or reuses it.
        if (!m_layout || width == m_layoutWidth) {
            layoutAt(width);
            extent = m_layoutExtent;
        } else {
            // Measured apart: the layout kept is the one drawn.
            QTextLayout layout(m_text, textFont());
            layout.setTextOption(wrapping());
            extent = EmojiPresentation::layOut(layout, width);
        }
        m_extentWidth = width;
        // Rounded up so the fixed size never cuts off a fractional pixel: 87.2 by 38.4 becomes 88
        // by 39.
        m_extent = {int(std::ceil(extent.width())), int(std::ceil(extent.height()))};
    }
    return m_extent;
}

const QTextLayout &ChatBubble::layoutAt(int width) const
{
    if (!m_layout || width != m_layoutWidth) {
        auto layout = std::make_unique<QTextLayout>(m_text, textFont());
        layout->setTextOption(wrapping());
        m_layoutExtent = EmojiPresentation::layOut(*layout, width);
        m_layout = std::move(layout);
        m_layoutWidth = width;
    }
    return *m_layout;
}

QSize ChatBubble::sizeHint() const
{
    // With the default 320 the text gets 292. A text 40 wide then gives 40 + 28 = 68, which qBound
    // raises to 100.
    const int textWidth = m_maxWidth - 2 * kPadX;
    // Empty text is not laid out and adds no height, leaving only the padding and the time line.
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
    layoutAt(width() - 2 * kPadX).draw(&painter, QPointF(kPadX, kPadTop));

    painter.setFont(bubbleTimeFont());
    QColor faded = ink;
    faded.setAlpha(170);
    painter.setPen(faded);
    // The box ends kPadBottom above the bottom edge, so bottom-right alignment sets the time just
    // above the padding.
    const QRect timeArea(kPadX, 0, width() - 2 * kPadX, height() - kPadBottom);
    painter.drawText(timeArea, Qt::AlignRight | Qt::AlignBottom, m_time);
}
