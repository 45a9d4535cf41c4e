/*
 * Shared rows for the date tests: cases lists each conversion with its expected text per zone, and
 * each add function fills QTest columns that its matching check function fetches. The Zone value
 * picks the column of expected, so the enum order must match the order of those arrays. The
 * malformed rows expect FormatException from the reader that blankForm picks, and the trailing
 * rows check that text after the seconds changes nothing.
 */
#pragma once

// The table of the server-time conversions, with the expected text in each
// of the time zones the date tests run under. tst_dates runs once per zone and
// sets it (TZ) at the very top of main, before Qt reads the zone.

#include "global/DateConversions.h"
#include "global/FormatException.h"

#include <QTest>

#include <ctime>

namespace DateCases {

// Used as an index into Case::expected: Utc 0, Tokyo 1, London 2.
enum Zone { Utc, Tokyo, London };

inline void setZone(const char *zone)
{
    qputenv("TZ", zone);
    // tzset makes the C library read TZ again; without it the zone read before could stay in
    // effect.
    tzset();
}

struct Case
{
    const char *name;
    bool blankForm; // setDateTimeUtcToLocalNew ("yyyy-MM-dd HH:mm:ss")
    // The UTC text, in the form blankForm chooses; pattern is the format of the result.
    const char *input;
    const char *pattern;
    const char *expected[3]; // UTC, Asia/Tokyo (+9, no DST), Europe/London
};

inline const QList<Case> &cases()
{
    // Built once, on the first call. For "next day in the east", 23:30 UTC on 1 July is 08:30 on 2
    // July in Tokyo (+9) and 00:30 on 2 July in London (+1 in summer). The summer-time rows
    // straddle 01:00 UTC on 31 March, when London goes from +0 to +1: 00:59:59 stays 00:59, 01:00
    // becomes 02:00.
    static const QList<Case> list = {
        {"time of day", false, "2024-01-15T08:05:09", "HH:mm", {"08:05", "17:05", "08:05"}},
        {"whole hour", true, "2024-05-01 10:42:00.000Z", "HH:00", {"10:00", "19:00", "11:00"}},
        {"next day in the east", false, "2024-07-01T23:30:00", "HH:mm d MMM yyyy",
         {"23:30 1 Jul 2024", "08:30 2 Jul 2024", "00:30 2 Jul 2024"}},
        {"leap day into March", false, "2024-02-29T15:45:00", "HH:mm dd MMMM, yyyy",
         {"15:45 29 February, 2024", "00:45 01 March, 2024", "15:45 29 February, 2024"}},
        {"day and short month", false, "2024-08-09T18:00:00", "d MMM", {"9 Aug", "10 Aug", "9 Aug"}},
        {"month across the year", false, "2024-12-31T22:00:00", "MMM", {"Dec", "Jan", "Dec"}},
        {"weekday", false, "2024-06-15T12:00:00", "EEEE, d MMM yyyy",
         {"Saturday, 15 Jun 2024", "Saturday, 15 Jun 2024", "Saturday, 15 Jun 2024"}},
        {"12-hour clock with fraction and zone letter", false, "2024-12-31T20:00:00.123Z",
         "EEEE, d MMM yyyy hh:mm a",
         {"Tuesday, 31 Dec 2024 08:00 PM", "Wednesday, 1 Jan 2025 05:00 AM", "Tuesday, 31 Dec 2024 08:00 PM"}},
        {"midnight on the 12-hour clock", false, "2024-01-01T00:00:00", "EEEE, d MMM yyyy hh:mm a",
         {"Monday, 1 Jan 2024 12:00 AM", "Monday, 1 Jan 2024 09:00 AM", "Monday, 1 Jan 2024 12:00 AM"}},
        {"noon on the 12-hour clock", false, "2024-01-01T12:30:00", "EEEE, d MMM yyyy hh:mm a",
         {"Monday, 1 Jan 2024 12:30 PM", "Monday, 1 Jan 2024 09:30 PM", "Monday, 1 Jan 2024 12:30 PM"}},
        {"just before summer time", true, "2024-03-31 00:59:59", "HH:mm EEEE, d MMMM yyyy",
         {"00:59 Sunday, 31 March 2024", "09:59 Sunday, 31 March 2024", "00:59 Sunday, 31 March 2024"}},
        {"first instant of summer time", true, "2024-03-31 01:00:00", "HH:mm EEEE, d MMMM yyyy",
         {"01:00 Sunday, 31 March 2024", "10:00 Sunday, 31 March 2024", "02:00 Sunday, 31 March 2024"}},
        {"last instant of summer time", true, "2024-10-27 00:59:00", "HH:mm", {"00:59", "09:59", "01:59"}},
        {"winter again", true, "2024-10-27 01:00:00", "HH:mm", {"01:00", "10:00", "01:00"}},
        {"single-digit fields", true, "2024-3-5 7:08:09", "HH:mm d MMM", {"07:08 5 Mar", "16:08 5 Mar", "07:08 5 Mar"}},
    };
    return list;
}

inline void addConversionRows(Zone zone)
{
    QTest::addColumn<bool>("blankForm");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // expected[zone] keeps only this zone's text in each row.
    for (const Case &c : cases())
        QTest::newRow(c.name) << c.blankForm << QString::fromUtf8(c.input) << QString::fromUtf8(c.pattern)
                              << QString::fromUtf8(c.expected[zone]);
}

inline void checkConversion()
{
    QFETCH(bool, blankForm);
    QFETCH(QString, input);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // The blank form goes to setDateTimeUtcToLocalNew, the T form to setDateTimeUtcToLocal.
    const QString actual = blankForm ? setDateTimeUtcToLocalNew(input, pattern) : setDateTimeUtcToLocal(input, pattern);
    QCOMPARE(actual, expected);
}

// Text that follows neither form, or names no real day or time.
inline void addMalformedRows()
{
    QTest::addColumn<bool>("blankForm");
    QTest::addColumn<QString>("input");
    // Each row pairs a text with the reader it must fail in; the swapped rows give each reader the
    // other's form.
    QTest::newRow("empty") << false << QString();
    QTest::newRow("words") << false << QStringLiteral("yesterday");
    QTest::newRow("blank form to the T reader") << false << QStringLiteral("2024-01-15 08:05:09");
    QTest::newRow("T form to the blank reader") << true << QStringLiteral("2024-01-15T08:05:09");
    QTest::newRow("no seconds") << false << QStringLiteral("2024-01-15T08:05");
    QTest::newRow("slashes") << true << QStringLiteral("2024/01/15 08:05:09");
    QTest::newRow("two-digit year") << false << QStringLiteral("24-01-15T08:05:09");
    QTest::newRow("leading blank") << true << QStringLiteral(" 2024-01-15 08:05:09");
    QTest::newRow("month 13") << false << QStringLiteral("2024-13-01T00:00:00");
    QTest::newRow("30 February") << true << QStringLiteral("2024-02-30 00:00:00");
    QTest::newRow("hour 24") << false << QStringLiteral("2024-01-15T24:00:00");
    QTest::newRow("minute 60") << true << QStringLiteral("2024-01-15 10:60:00");
}

inline void checkMalformed()
{
    QFETCH(bool, blankForm);
    QFETCH(QString, input);
    // The pattern is fixed because only the throw is checked.
    if (blankForm)
        QVERIFY_THROWS_EXCEPTION(FormatException, setDateTimeUtcToLocalNew(input, QStringLiteral("HH:mm")));
    else
        QVERIFY_THROWS_EXCEPTION(FormatException, setDateTimeUtcToLocal(input, QStringLiteral("HH:mm")));
}

// Whatever follows the seconds does not change the result.
inline void addTrailingRows()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("fraction") << QStringLiteral(".123456");
    QTest::newRow("zone letter") << QStringLiteral("Z");
    QTest::newRow("fraction and zone letter") << QStringLiteral(".5Z");
    // The result must equal the one without the offset, so the offset is not applied.
    QTest::newRow("offset (ignored)") << QStringLiteral("+05:30");
}

inline void checkTrailing()
{
    QFETCH(QString, suffix);
    const QString pattern = QStringLiteral("EEEE, d MMM yyyy hh:mm a");
    // Both readers get the same instant with and without the suffix.
    QCOMPARE(setDateTimeUtcToLocal(QStringLiteral("2024-07-01T23:30:15") + suffix, pattern),
             setDateTimeUtcToLocal(QStringLiteral("2024-07-01T23:30:15"), pattern));
    QCOMPARE(setDateTimeUtcToLocalNew(QStringLiteral("2024-07-01 23:30:15") + suffix, pattern),
             setDateTimeUtcToLocalNew(QStringLiteral("2024-07-01 23:30:15"), pattern));
}

} // namespace DateCases
