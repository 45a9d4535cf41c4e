#pragma once

// The texts of the statistics pages' period statistics, and the date ranges
// of the periods before the current ones.
//
// Periods are numbered as the back end's reportType: 1 Today, 2 Week,
// 3 Month, 4 Year (tab index = period - 1).
//
// Every statistic is kept as text: a whole number in decimal digits ("72",
// "0"), a text unchanged, an absent value as "null". "" (nothing loaded yet)
// and "null" (the back end sent nothing) both mean no data.

#include <QDateTime>
#include <QString>

#include <optional>

class PeriodStatistics
{
public:
    PeriodStatistics() = delete;

    static constexpr int periodCount = 4;

    // An answer's value as the pages store it.
    static QString valueText(const std::optional<qint64> &value);
    static QString valueText(const std::optional<QString> &value);

    // "" or "null".
    static bool isNoData(const QString &text);
    // The text read as a whole number ("72", "-5"); nothing for "", "null",
    // "7.5", "abc".
    static std::optional<qint64> wholeNumber(const QString &text);

    // A statistics tile: "0" and "null" show "-" alone, anything else the
    // text followed directly by the unit ("" shows nothing).
    static QString tileText(const QString &text, const QString &unit);

    // Local date and time without a zone: "2024-03-12 09:41:07.352". Qt's
    // clock has millisecond resolution, so the microseconds (written only
    // when not zero) never appear.
    static QString dateText(const QDateTime &time);

    struct DateRange
    {
        QString fromDate;
        QString toDate;
        bool operator==(const DateRange &) const = default;
    };

    // The previous day: `now` less 24 hours (a step of 24 real hours, so
    // across a change of daylight-saving time the time of day moves by the
    // change).
    static QString previousDayDate(const QDateTime &now);
    // The week before: from the Sunday eight days before the Monday of now's
    // week to the Saturday two days before it, in 24-hour steps at now's
    // time of day (weeks run Monday to Sunday).
    static DateRange previousWeek(const QDateTime &now);
    // The calendar month before now's month: its first and its last day,
    // each at 00:00:00.000.
    static DateRange previousMonth(const QDateTime &now);
    // 1 January and 31 December of the year before now's year, at 00:00.
    static DateRange previousYear(const QDateTime &now);
    // The range of a previous-period request made at `now` for a period
    // (1 to 4); the previous day's from and to both read the given time.
    static DateRange previousPeriod(int period, const QDateTime &now);

    // The label of a period ("Today", "Week", "Month", "Year").
    static QString periodTitle(int period);
};
