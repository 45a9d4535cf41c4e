/*
 * Draws a flag in one of two ways. With a colour emoji family, it draws regional-indicator text;
 * without one, or for a code that is not two letters, it draws a tinted badge showing the code.
 * The family is searched for once per process and cached, and stays empty when nothing fits.
 * pixmap() runs paint() on a transparent pixmap.
 */
#include "widgets/CountryFlag.h"

#include "global/AppFonts.h"
#include "widgets/Country.h"
#include "widgets/WidgetStyle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace {

QString findEmojiFamily()
{
    // The program's own colour emoji first, registered now if need be.
    if (AppFonts::installEmoji())
        return AppFonts::emojiFamily();
    static const QStringList candidates = {
        QStringLiteral("Apple Color Emoji"), QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"),
        QStringLiteral("Twemoji"), QStringLiteral("Twitter Color Emoji"), QStringLiteral("JoyPixels"),
        QStringLiteral("EmojiOne Color"),
    };
    const QStringList installed = QFontDatabase::families();
    const char32_t regionalG = 0x1F1EC; // REGIONAL INDICATOR SYMBOL LETTER G
    for (const QString &family : candidates) {
        if (!installed.contains(family, Qt::CaseInsensitive))
            continue;
        QFont font(family);
        // A listed name is not enough: the family must have a glyph for the regional indicator G.
        if (QFontMetrics(font).inFontUcs4(regionalG))
            return family;
    }
    return {};
}

} // namespace

QString CountryFlag::emojiFamily()
{
    // A function-local static: the search, with any font registration it does, runs once, and an
    // empty result is kept as well.
    static const QString family = findEmojiFamily();
    return family;
}

bool CountryFlag::emojiAvailable()
{
    return !emojiFamily().isEmpty();
}

void CountryFlag::paint(QPainter &painter, const QRectF &box, const QString &isoCode)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString emoji = Country::flagEmoji(isoCode);
    if (emojiAvailable() && !emoji.isEmpty()) {
        QFont font(emojiFamily());
        font.setPixelSize(qMax(8, int(box.height())));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, emoji);
    } else {
        // A rounded badge in a tint of the primary colour with the code in it.
        const qreal height = qMin(box.height(), box.width() * 0.75);
        const qreal width = qMin(box.width(), height * 4 / 3);
        const QRectF badge(box.center().x() - width / 2, box.center().y() - height / 2, width, height);
        QColor fill = WidgetStyle::primary();
        fill.setAlpha(28);
        QColor outline = WidgetStyle::primary();
        outline.setAlpha(70);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(fill);
        // The half-pixel inset puts the 1 px outline on pixel centres, so it is drawn sharp.
        painter.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        // For a 16 px badge this is max(7, 9) = 9.
        QFont font = WidgetStyle::inter(qMax(7, int(height * 0.58)), QFont::Bold);
        font.setLetterSpacing(QFont::PercentageSpacing, 104);
        painter.setFont(font);
        painter.setPen(WidgetStyle::primary());
        painter.drawText(badge, Qt::AlignCenter, isoCode.toUpper());
    }
    painter.restore();
}

QPixmap CountryFlag::pixmap(const QString &isoCode, const QSize &size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), isoCode);
    return pixmap;
}
