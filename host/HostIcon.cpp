/*
 * Builds the program's icon. icon() assembles one pixmap per entry of Sizes, taking each from an
 * image resource when it decodes at exactly that size and otherwise painting it with pixmap().
 * pixmap() draws a heart with a pulse line in a 64-unit square scaled to the asked size.
 */
#include "HostIcon.h"

#include "widgets/DecodedImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QPixmap HostIcon::pixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is on a 64 x 64 grid. At size 16 the scale is 0.25, so the 4.2-wide
    // pulse pen comes out about 1 pixel wide.
    painter.scale(size / 64.0, size / 64.0);

    // The heart.
    QPainterPath heart;
    heart.moveTo(32, 57);
    heart.cubicTo(12, 42, 3, 32, 3, 20);
    heart.cubicTo(3, 10, 11, 4, 19, 4);
    heart.cubicTo(25, 4, 29.5, 7.5, 32, 12);
    heart.cubicTo(34.5, 7.5, 39, 4, 45, 4);
    heart.cubicTo(53, 4, 61, 10, 61, 20);
    heart.cubicTo(61, 32, 52, 42, 32, 57);
    heart.closeSubpath();
    QLinearGradient fill(0, 4, 0, 57);
    fill.setColorAt(0, QColor(0xFF, 0x5A, 0x6E));
    fill.setColorAt(1, QColor(0xD9, 0x1E, 0x48));
    painter.fillPath(heart, fill);

    // The pulse across it.
    QPen pen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF pulse[] = {{9, 29}, {21, 29}, {25, 21}, {31, 40}, {36, 24}, {40, 29}, {55, 29}};
    painter.drawPolyline(pulse, 7);
    return pixmap;
}

QIcon HostIcon::icon()
{
    // The icon is built on the first call and shared by every later one.
    static const QIcon icon = [] {
        QIcon result;
        for (const int size : Sizes) {
            const QImage image = DecodedImage::fromResource(QStringLiteral(":/host-icon/%1.pix").arg(size));
            // Any image that is not exactly size x size falls back to drawing, so the icon still
            // carries every entry of Sizes.
            result.addPixmap(image.size() == QSize(size, size) ? QPixmap::fromImage(image) : pixmap(size));
        }
        return result;
    }();
    return icon;
}
