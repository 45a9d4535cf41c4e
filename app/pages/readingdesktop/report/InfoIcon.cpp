/*
 * Draws the information icon with plain painter shapes (a ring, a dot and a rounded stem), all
 * scaled to the largest square centred in the box. pixmap renders that icon into a transparent
 * pixmap at the given device pixel ratio.
 */
#include "pages/readingdesktop/report/InfoIcon.h"

#include <QPainter>

void InfoIcon::paint(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const qreal side = qMin(box.width(), box.height());
    const QRectF ring(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a tenth of the side but at least 1 pixel wide, and the ring is inset by side/20,
    // half of that width, so the stroke stays inside the square.
    painter.setPen(QPen(colour, qMax(1.0, side / 10)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring.adjusted(side / 20, side / 20, -side / 20, -side / 20));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal stem = side / 8;
    painter.drawEllipse(QPointF(ring.center().x(), ring.top() + side * 0.30), stem * 0.65, stem * 0.65);
    painter.drawRoundedRect(QRectF(ring.center().x() - stem / 2, ring.top() + side * 0.43, stem, side * 0.33),
                            stem / 3, stem / 3);
    painter.restore();
}

QPixmap InfoIcon::pixmap(int size, const QColor &colour, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size), colour);
    return pixmap;
}
