/*
 * Draws a round play or pause button and reacts to it. setPlaying switches the icon and the
 * accessible name. circleRect gives the one circle that both painting and hit testing use. The
 * enter and leave handlers keep a hover flag that paintEvent reads to pick the fill shade. The
 * size is fixed from sizeHint at construction, so the circle only changes if a caller resizes the
 * widget later.
 */
#include "widgets/PlayPauseButton.h"

#include "widgets/WidgetStyle.h"

#include <QPainter>
#include <QPainterPath>

PlayPauseButton::PlayPauseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed at the 56 x 56 sizeHint, so the circle is 50 across and leaves 6 pixels
    // free for the shadow.
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Play"));
}

void PlayPauseButton::setPlaying(bool playing)
{
    // An unchanged state returns early, so there is no repaint and no name change.
    if (m_playing == playing)
        return;
    m_playing = playing;
    setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    update();
}

QRectF PlayPauseButton::circleRect() const
{
    // Room for the shadow below the circle.
    const qreal side = qMin(width(), height()) - 6;
    // For 56 x 56: side is 50 and left is (56 - 50) / 2 = 3, so the circle spans y 1 to 51. The
    // shadow's offsets, up to 3.2 below, fit in the 5 pixels that remain.
    return {(width() - side) / 2.0, 1.0, side, side};
}

bool PlayPauseButton::hitButton(const QPoint &pos) const
{
    const QRectF circle = circleRect();
    const QPointF offset = QPointF(pos) - circle.center();
    // Compares the squared distance from the centre with the squared radius (width squared / 4).
    // Presses in the square's corners, outside the circle, are therefore not clicks.
    return offset.x() * offset.x() + offset.y() * offset.y() <= circle.width() * circle.width() / 4;
}

void PlayPauseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();

    painter.setPen(Qt::NoPen);
    // Four translucent ellipses stack into a shadow that darkens towards the circle. Each is wider
    // by i and moved down by 0.8 * i, and the widest (i = 4) is drawn first.
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawEllipse(circle.adjusted(-i / 2.0, i * 0.8, i / 2.0, i * 0.8));
    }
    QColor fill = WidgetStyle::primary();
    // Pressed takes precedence over hovered, so a held button shows darker even under the mouse.
    if (isDown())
        fill = fill.darker(118);
    else if (m_hovered)
        fill = fill.lighter(112);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    // A faint light rim keeps the circle apart from a dark picture below it.
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen width so that the rim's stroke stays inside the circle's edge.
    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    painter.setPen(Qt::NoPen);
    // A focus ring for keyboard use (StrongFocus), inset 3 pixels inside the rim.
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 150), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(3, 3, -3, -3));
        painter.setPen(Qt::NoPen);
    }

    painter.setBrush(Qt::white);
    const QPointF c = circle.center();
    // Every icon measure below is given for a 56 circle and multiplied by s; at the default 50
    // circle, s is about 0.89.
    const qreal s = circle.width() / 56.0; // drawn for a 56 circle, scaled
    if (m_playing) {
        const qreal barWidth = 5.5 * s, barHeight = 20 * s, gap = 5 * s;
        // Two bars of barWidth, placed gap / 2 to each side of the centre, so the pair is centred.
        painter.drawRoundedRect(QRectF(c.x() - gap / 2 - barWidth, c.y() - barHeight / 2, barWidth, barHeight),
                                1.5 * s, 1.5 * s);
        painter.drawRoundedRect(QRectF(c.x() + gap / 2, c.y() - barHeight / 2, barWidth, barHeight), 1.5 * s,
                                1.5 * s);
    } else {
        // A triangle, nudged right so that it looks centred.
        QPainterPath triangle;
        const qreal h = 22 * s, w = 19 * s, shift = 2 * s;
        triangle.moveTo(c.x() - w / 2 + shift, c.y() - h / 2);
        triangle.lineTo(c.x() + w / 2 + shift, c.y());
        triangle.lineTo(c.x() - w / 2 + shift, c.y() + h / 2);
        triangle.closeSubpath();
        // A round-joined stroke of 2 * s over the filled triangle rounds off its corners.
        painter.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(triangle);
    }
}

void PlayPauseButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PlayPauseButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
