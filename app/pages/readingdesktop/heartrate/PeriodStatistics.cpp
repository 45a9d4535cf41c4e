/*
 * Formats the texts of the period statistics: absent values as "null", a strict whole-number
 * parser, tile texts, and the bounds of the previous day, week, month and year. All are written
 * with the English locale, so digits and separators do not follow the system locale.
 */
#include "pages/readingdesktop/heartrate/PeriodStatistics.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

QString midnightText(const QDate &date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

} // namespace

QString PeriodStatistics::valueText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString PeriodStatistics::valueText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

bool PeriodStatistics::isNoData(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("null");
}

std::optional<qint64> PeriodStatistics::wholeNumber(const QString &text)
{
    // Only an optional minus and one to fifteen digits match: "+5", " 5" and "5.0" are refused,
    // and the length keeps any match well inside qint64.
    static const QRegularExpression digits(QStringLiteral("^-?\\d{1,15}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString PeriodStatistics::tileText(const QString &text, const QString &unit)
{
    // A zero figure shows a dash, like a missing one, rather than "0" followed by the unit.
    if (text == QLatin1String("0") || text == QLatin1String("null"))
        return QStringLiteral("-");
    // A figure that has not come stays blank: the unit alone would read as
    // a value.
    if (text.isEmpty())
        return QString();
    return text + unit;
}

QString PeriodStatistics::dateText(const QDateTime &time)
{
    return QLocale(QLocale::English).toString(time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString PeriodStatistics::previousDayDate(const QDateTime &now)
{
    // Steps back exactly one day of seconds, so the time of day is kept, unlike the midnight
    // bounds of month and year.
    return dateText(now.addSecs(-kDaySeconds));
}

PeriodStatistics::DateRange PeriodStatistics::previousWeek(const QDateTime &now)
{
    const int weekday = now.toLocalTime().date().dayOfWeek(); // Monday 1 .. Sunday 7
    // From Wednesday the 20th (weekday 3), the range runs from 10 days back, Sunday the 10th, to 4
    // days back, Saturday the 16th, both at now's time of day.
    return {dateText(now.addSecs(-(weekday + 7) * kDaySeconds)), dateText(now.addSecs(-(weekday + 1) * kDaySeconds))};
}

PeriodStatistics::DateRange PeriodStatistics::previousMonth(const QDateTime &now)
{
    // Day 0 of now's month is the last day of the month before.
    const QDate today = now.toLocalTime().date();
    const QDate lastOfPrevious = QDate(today.year(), today.month(), 1).addDays(-1);
    // From 15 March, the range runs from 1 February to the last day of February; from any day in
    // January, it covers December of the year before.
    return {midnightText(QDate(lastOfPrevious.year(), lastOfPrevious.month(), 1)), midnightText(lastOfPrevious)};
}

PeriodStatistics::DateRange PeriodStatistics::previousYear(const QDateTime &now)
{
    const int year = now.toLocalTime().date().year() - 1;
    return {midnightText(QDate(year, 1, 1)), midnightText(QDate(year, 12, 31))};
}

PeriodStatistics::DateRange PeriodStatistics::previousPeriod(int period, const QDateTime &now)
{
    switch (period) {
    case 1:
        return {previousDayDate(now), previousDayDate(now)};
    case 2:
        return previousWeek(now);
    case 3:
        return previousMonth(now);
    case 4:
        return previousYear(now);
    default:
        return {};
    }
}

QString PeriodStatistics::periodTitle(int period)
{
    switch (period) {
    case 1:
        return QStringLiteral("Today");
    case 2:
        return QStringLiteral("Week");
    case 3:
        return QStringLiteral("Month");
    case 4:
        return QStringLiteral("Year");
    default:
        return QString();
    }
}
