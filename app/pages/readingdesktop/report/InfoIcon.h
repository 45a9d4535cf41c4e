#pragma once

// The small information icon of the report page: an "i" in a ring.

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

class InfoIcon
{
public:
    InfoIcon() = delete;

    static void paint(QPainter &painter, const QRectF &box, const QColor &colour);
    // The icon at `size` logical pixels for a device pixel ratio.
    static QPixmap pixmap(int size, const QColor &colour, qreal devicePixelRatio = 2.0);
};
