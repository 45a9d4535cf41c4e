/*
 * Builds the menu outline; a scaled shape gives a plain rectangle.
 */
#include "global/TooltipShape.h"

QPainterPath TooltipShape::getOuterPath(const QRectF &rect) const
{
    QPainterPath path;
    if (m_plain) {
        path.addRect(rect);
        return path;
    }
    const qreal w = rect.width();
    const qreal h = rect.height();
    // Starts 10 below the top-left corner and runs clockwise; the notch rises from x = w-30 to its
    // tip at (w-20, -10) and returns to the edge at w-10.
    path.moveTo(0, 10);
    path.quadTo(0, 0, 10, 0);
    path.lineTo(w - 30, 0);
    path.lineTo(w - 20, -10);
    path.lineTo(w - 10, 0);
    path.quadTo(w, 0, w, 10);
    path.lineTo(w, h - 10);
    path.quadTo(w, h, w - 10, h);
    path.lineTo(10, h);
    path.quadTo(0, h, 0, h - 10);
    return path;
}

void TooltipShape::paint(QPainter *, const QRectF &) const
{
}

TooltipShape TooltipShape::scale(qreal) const
{
    TooltipShape scaled;
    scaled.m_plain = true;
    return scaled;
}
