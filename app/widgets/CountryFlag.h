#pragma once

// Draws a country's flag: the regional-indicator emoji when a colour emoji
// font is installed, otherwise a small badge with the two letters of the ISO
// code (the emoji would show as two empty boxes without such a font).

#include <QRectF>
#include <QString>

class QPainter;
class QPixmap;

class CountryFlag
{
public:
    CountryFlag() = delete;

    // Whether flags are drawn as emoji on this machine (looked up once).
    static bool emojiAvailable();
    // The family used for the emoji; empty when none is installed.
    static QString emojiFamily();

    // Draws the flag centred in `box` (about 4:3; a 22 x 16 box suits text of 14).
    static void paint(QPainter &painter, const QRectF &box, const QString &isoCode);
    // The flag on a transparent pixmap of a given logical size.
    static QPixmap pixmap(const QString &isoCode, const QSize &size, qreal devicePixelRatio = 1.0);
};
