/*
 * Draws each glyph with the painter in a fixed 24 by 24 coordinate box and scales that box to the
 * size asked for. pixmap() renders one glyph into a transparent pixmap at a given device pixel
 * ratio. icon() puts a 1x and a 2x pixmap into one QIcon, so Qt can pick the sharper one on
 * high-density screens.
 */
#include "widgets/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the glyph in a 24 x 24 box.
void draw(QPainter &p, Glyph glyph, const QColor &color)
{
    // Every outline uses a 2-unit stroke with round caps and joins; after scaling, at size 18 that
    // stroke is 1.5 logical pixels wide.
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Microphone:
        // The microphone body is filled; the brush is cleared again so the arc and the stand stay
        // outlines.
        p.setBrush(color);
        p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
        p.setBrush(Qt::NoBrush);
        // Qt measures angles in sixteenths of a degree: the arc starts at 180 degrees (the left
        // side) and sweeps 180 degrees through the bottom, drawing the lower half of the ellipse.
        p.drawArc(QRectF(6, 6, 12, 11), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 17), QPointF(12, 21));
        p.drawLine(QPointF(9, 21), QPointF(15, 21));
        break;
    case Glyph::Info:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.setBrush(color);
        // Dots are filled with no pen, so their size is just the given radius and is not widened
        // by the stroke.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 7.8), 1.3, 1.3);
        break;
    case Glyph::ArrowBack:
        p.drawLine(QPointF(20, 12), QPointF(4.5, 12));
        p.drawLine(QPointF(11, 5), QPointF(4, 12));
        p.drawLine(QPointF(11, 19), QPointF(4, 12));
        break;
    case Glyph::MoreHorizontal:
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        for (qreal x : {5.0, 12.0, 19.0})
            p.drawEllipse(QPointF(x, 12), 2.2, 2.2);
        break;
    case Glyph::Delete:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        p.drawRoundedRect(QRectF(6, 6.5, 12, 14), 1.5, 1.5);
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case Glyph::Share:
        p.drawLine(QPointF(7, 12), QPointF(17, 6));
        p.drawLine(QPointF(7, 12), QPointF(17, 18));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(17, 5.5), 3, 3);
        p.drawEllipse(QPointF(6.5, 12), 3, 3);
        p.drawEllipse(QPointF(17, 18.5), 3, 3);
        break;
    case Glyph::AddCircleOutline:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case Glyph::ExpandMore:
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(18, 9));
        break;
    }
}

} // namespace

QPixmap GlyphIcon::pixmap(Glyph glyph, int size, const QColor &color, qreal devicePixelRatio)
{
    // The backing store holds device pixels: size 24 at ratio 2.0 gives 48 by 48, and setting the
    // ratio lets the painter work in logical coordinates.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit box onto `size`: at size 18 the factor is 0.75, so the point (12, 12) lands
    // at (9, 9).
    painter.scale(size / 24.0, size / 24.0);
    draw(painter, glyph, color);
    return pixmap;
}

QIcon GlyphIcon::icon(Glyph glyph, int size, const QColor &color)
{
    QIcon icon;
    icon.addPixmap(pixmap(glyph, size, color, 1.0));
    icon.addPixmap(pixmap(glyph, size, color, 2.0));
    return icon;
}
