/*
 * Turns UTC server timestamps into English local-time text. parseUtcServerTime reads the leading
 * date and time with a regex chosen by the separator. icuToQtDatePattern rewrites the ICU pattern
 * into Qt letters for QLocale to format. Both public helpers go through toLocalText and differ
 * only in the separator.
 */
#include "global/DateConversions.h"

#include "global/FormatException.h"

#include <QLocale>
#include <QRegularExpression>

#include <stdexcept>

QDateTime parseUtcServerTime(const QString &text, QChar separator)
{
    // The regexes are built once and anchor only at the start, so trailing fractions or a zone
    // letter do not stop a match.
    static const QRegularExpression withT(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})T(\\d{1,2}):(\\d{1,2}):(\\d{1,2})"));
    static const QRegularExpression withBlank(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})"));
    const QRegularExpression &form = separator == u'T' ? withT : withBlank;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw FormatException(QStringLiteral("Trying to read a date and time"), text);

    // The regex bounds digit counts but not ranges, so text such as 2023-02-30 or 25:00:00 matches
    // and is rejected by the validity check below.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        throw FormatException(QStringLiteral("No such date or time"), text);
    return QDateTime(date, time, Qt::UTC);
}

QString icuToQtDatePattern(const QString &pattern)
{
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted literal (or '' for a quote): Qt reads quotes the same way.
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            // An unclosed quote copies the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (!c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        // Counts the run of one letter: 'MMM' gives run 3 and is written MMM, while 'MMMMM' is
        // capped at MMMM.
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c.unicode()) {
        case u'E':
            out += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case u'a':
            out += QStringLiteral("AP");
            break;
        case u'y':
            // Any run other than exactly two becomes yyyy, so 'y' and 'yyy' both give yyyy.
            out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'M':
            out += QString(qMin<qsizetype>(run, 4), u'M');
            break;
        case u'd':
        case u'H':
        case u'h':
        case u'm':
        case u's':
            out += QString(qMin<qsizetype>(run, 2), c);
            break;
        default:
            throw std::invalid_argument("unsupported date pattern letter: " + QString(c).toStdString());
        }
        i += run;
    }
    return out;
}

namespace {
QString toLocalText(const QString &text, QChar separator, const QString &pattern)
{
    const QDateTime local = parseUtcServerTime(text, separator).toLocalTime();
    // The English locale fixes the month and day names whatever the system locale is.
    return QLocale(QLocale::English).toString(local, icuToQtDatePattern(pattern));
}
} // namespace

QString setDateTimeUtcToLocal(const QString &text, const QString &pattern)
{
    return toLocalText(text, u'T', pattern);
}

QString setDateTimeUtcToLocalNew(const QString &text, const QString &pattern)
{
    return toLocalText(text, u' ', pattern);
}
