/*
 * A graphics item that sizes a rounded box to its texts, places it by a pointer within given
 * bounds, fades it in through an opacity animation and hides it with a single-shot timer. showAt()
 * stores the texts and style first, because boxSize(), boundingRect() and paint() all read them.
 */
#include "ondemand/charts/ChartTooltip.h"

#include "widgets/WidgetStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPadding = 8;
constexpr qreal kGap = 4;
constexpr qreal kRadius = 4;
constexpr qreal kOffset = 10; // distance between the pointer and the box

} // namespace

ChartTooltip::ChartTooltip(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    // Hidden until the first showAt(); the high z-value keeps it above the chart's other items.
    setVisible(false);
    setZValue(1000);
    setAcceptedMouseButtons(Qt::NoButton);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &ChartTooltip::dismiss);
    // Animates the item's opacity from 0 to 1; each style supplies the duration.
    m_fade = new QPropertyAnimation(this, "opacity", this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
}

QFont ChartTooltip::headerFont() const
{
    return WidgetStyle::inter(m_style.textPixelSize, QFont::DemiBold);
}

QFont ChartTooltip::textFont() const
{
    return WidgetStyle::inter(m_style.textPixelSize);
}

QSizeF ChartTooltip::boxSize() const
{
    const QFontMetricsF header(headerFont());
    const QFontMetricsF body(textFont());
    qreal width = body.horizontalAdvance(m_text.text);
    qreal height = body.height();
    if (!m_text.header.isEmpty()) {
        width = std::max(width, header.horizontalAdvance(m_text.header));
        height += header.height() + 2 * kGap + 1;
    }
    // Padding on every side, rounded up to whole pixels.
    return {std::ceil(width + 2 * kPadding), std::ceil(height + 2 * kPadding)};
}

QRectF ChartTooltip::boundingRect() const
{
    return QRectF(QPointF(0, 0), boxSize());
}

void ChartTooltip::showAt(const ChartTooltipText &text, const ChartTooltipStyle &style, QPointF anchor,
                          const QRectF &bounds)
{
    // Comes before the texts change, since the bounding rectangle follows them.
    prepareGeometryChange();
    m_text = text;
    m_style = style;
    const QSizeF size = boxSize();
    // Above the pointer when there is room, else below it; centred on it.
    qreal x = anchor.x() - size.width() / 2;
    qreal y = anchor.y() - kOffset - size.height();
    // A pointer at y 20 with a box 40 high would put the top at -30, so the box goes to y 30,
    // below the pointer.
    if (y < bounds.top())
        y = anchor.y() + kOffset;
    // The upper bounds never drop under the lower ones, so a box larger than the bounds is pinned
    // to their top or left.
    x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - size.width()));
    y = std::clamp(y, bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height()));
    setPos(x, y);
    setVisible(true);
    // A fade still running from an earlier show is stopped before it restarts from zero.
    m_fade->stop();
    if (style.fadeInMs > 0) {
        setOpacity(0);
        m_fade->setDuration(style.fadeInMs);
        m_fade->start();
    } else {
        setOpacity(1);
    }
    // A zero or negative time leaves the box shown until dismiss() runs.
    if (style.hideAfterMs > 0)
        m_hideTimer.start(style.hideAfterMs);
    else
        m_hideTimer.stop();
    update();
}

void ChartTooltip::dismiss()
{
    m_fade->stop();
    m_hideTimer.stop();
    setVisible(false);
}

void ChartTooltip::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boundingRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 40));
    painter->drawRoundedRect(box.adjusted(1, 2, 1, 2), kRadius, kRadius); // a soft shadow
    painter->setBrush(m_style.background);
    painter->drawRoundedRect(box.adjusted(0, 0, -1, -1), kRadius, kRadius);
    painter->setPen(m_style.textColor);
    qreal y = kPadding;
    const QRectF inner = box.adjusted(kPadding, 0, -kPadding, 0);
    if (!m_text.header.isEmpty()) {
        const QFontMetricsF metrics(headerFont());
        painter->setFont(headerFont());
        painter->drawText(QRectF(inner.left(), y, inner.width(), metrics.height()), Qt::AlignCenter, m_text.header);
        y += metrics.height() + kGap;
        QColor divider = m_style.textColor;
        divider.setAlphaF(0.5);
        painter->setPen(QPen(divider, 1));
        // The half-pixel offset puts the 1 pixel divider on one pixel row instead of across two.
        painter->drawLine(QPointF(inner.left(), y + 0.5), QPointF(inner.right(), y + 0.5));
        painter->setPen(m_style.textColor);
        y += 1 + kGap;
    }
    const QFontMetricsF metrics(textFont());
    painter->setFont(textFont());
    painter->drawText(QRectF(inner.left(), y, inner.width(), metrics.height()), Qt::AlignCenter, m_text.text);
    painter->restore();
}
