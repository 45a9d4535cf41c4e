/*
 * Converts between qint64 and base-16 text. hexToInt builds an unsigned magnitude digit by digit
 * and checks the range before each step. On bad input it throws FormatException carrying the
 * original text. intToHexOut formats the magnitude in upper case, then adds the sign and the
 * padding.
 */
#include "global/HexConversions.h"

#include "global/FormatException.h"

#include <limits>

qint64 hexToInt(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype index = 0;
    bool negative = false;
    if (index < trimmed.size() && (trimmed[index] == u'+' || trimmed[index] == u'-')) {
        negative = trimmed[index] == u'-';
        ++index;
    }
    // Empty or blank text, or a sign alone, has no digits and throws.
    if (index == trimmed.size())
        throw FormatException(QStringLiteral("Invalid radix-16 number"), text);

    // Accumulate as a magnitude so that the most negative value still fits.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; index < trimmed.size(); ++index) {
        const char16_t c = trimmed[index].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            throw FormatException(QStringLiteral("Invalid radix-16 number"), text);
        // Tests, without overflowing, whether magnitude * 16 + digit would pass limit:
        // "8000000000000000" fails here, while "-8000000000000000" fits exactly.
        if (magnitude > (limit - quint64(digit)) / 16)
            throw FormatException(QStringLiteral("Radix-16 number out of range"), text);
        magnitude = magnitude * 16 + quint64(digit);
    }
    // A magnitude of 2^63 cannot be negated as qint64, so it maps straight to the minimum.
    if (negative)
        return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
            ? std::numeric_limits<qint64>::min()
            : -qint64(magnitude);
    return qint64(magnitude);
}

QString intToHexOut(qint64 value)
{
    const bool negative = value < 0;
    // Two's-complement negation in unsigned arithmetic covers the minimum too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString text = QString::number(magnitude, 16).toUpper();
    if (negative)
        text.prepend(u'-');
    // Only a single character is padded, so a negative number, which always has at least two,
    // never gets the zero.
    if (text.size() == 1)
        text.prepend(u'0');
    return text;
}
