/*
 * Formats the dial code as "+44", or as nothing for 0, and maps a two-letter code to two
 * regional-indicator symbols.
 */
#include "widgets/Country.h"

QString Country::dialText() const
{
    return dialCode > 0 ? QStringLiteral("+%1").arg(dialCode) : QString();
}

QString Country::flagEmoji(const QString &isoCode)
{
    if (isoCode.size() != 2)
        return {};
    QString flag;
    for (const QChar letter : isoCode.toUpper()) {
        if (letter < u'A' || letter > u'Z')
            return {};
        // REGIONAL INDICATOR SYMBOL LETTER A is U+1F1E6.
        const char32_t symbol = 0x1F1E6 + (letter.unicode() - u'A');
        // Example: "gb" becomes G at 0x1F1EC and B at 0x1F1E7.
        flag += QString::fromUcs4(&symbol, 1);
    }
    return flag;
}
