/*
 * Makes the title bar's text picture in one of two ways: draw() renders any text with a font at a
 * device pixel ratio, and carried() loads the build's picture of the first title when the text and
 * scale match one it drew. advance() gets the text's width back from either picture.
 */
#include "TitleText.h"

#include "widgets/DecodedImage.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

QFont TitleText::font(QFont applicationFont)
{
    applicationFont.setPixelSize(13);
    applicationFont.setWeight(QFont::DemiBold);
    return applicationFont;
}

QColor TitleText::background(bool active)
{
    return active ? QColor(0xF3, 0xF5, 0xF8) : QColor(0xF8, 0xF9, 0xFB);
}

QColor TitleText::pen(bool active)
{
    return active ? QColor(0x26, 0x2A, 0x30) : QColor(0x80, 0x86, 0x8E);
}

QImage TitleText::draw(const QString &text, const QFont &font, qreal ratio, bool active)
{
    // The width is in device-independent pixels and includes a Margin on each side.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2 * Margin;
    // Device pixels are rounded up, so the picture always covers the box: at ratio 1.25, BoxHeight
    // 33 gives 41.25, which becomes 42 rows.
    QImage image(int(std::ceil(width * ratio)), int(std::ceil(BoxHeight * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background(active));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen(active));
    painter.drawText(QRect(Margin, 0, width - 2 * Margin, BoxHeight), Qt::AlignVCenter | Qt::AlignLeft, text);
    return image;
}

QImage TitleText::carried(const QString &text, qreal ratio, bool active)
{
    // Only the scales the build drew (TitleText::Scales) have a resource.
    const int scale = qRound(ratio * 100);
    // Only ratios that are whole hundredths qualify: 1.333 gives scale 133, and 1.33 differs from
    // 1.333, so it returns null.
    if (text != firstTitle() || !qFuzzyCompare(scale / 100.0, ratio))
        return {};
    QImage image = DecodedImage::fromResource(
        QStringLiteral(":/title-text/%1-%2.pix").arg(scale).arg(active ? "active" : "inactive"));
    // A picture drawn for another box height is refused, and the text is drawn instead.
    if (image.isNull() || image.height() != int(std::ceil(BoxHeight * ratio)))
        return {};
    image.setDevicePixelRatio(ratio);
    return image;
}

int TitleText::advance(const QImage &picture)
{
    // Reverses draw's width. For example, a picture 50 device pixels wide at ratio 1.25 is 40
    // wide, which leaves 38 for the text.
    return int(picture.width() / picture.devicePixelRatio()) - 2 * Margin;
}
