#pragma once

// The statistics that the fake back end computes from a user's readings and
// sedentary intervals: the chart lists, statistics and low readings of a
// period, and the sedentary time by period. Whole answers (record and envelope)
// are returned, ready to send. Call with the data lock held.
//
// Periods are local calendar spans that end now: today since midnight, the
// week of the last seven days, the month since its first day and the year
// since 1 January. Chart lists hold one item per category from the start of
// the period to now (a category without a reading has the reading 0) and are
// empty when the period holds no reading:
//
//   period   readings list              sedentary list
//   today    a minute each, "HH:mm"     a minute each, category "HH:mm"
//   week     an hour each               a day each, "ddd d MMM"
//   month    an hour each               an hour each
//   year     a day each, "d MMM"        a month each, "MMM" (all twelve),
//                                       its average day
//
// Hourly categories read "ddd d MMM" (week) or "d MMM" (month) at midnight and
// add " HH:mm" at the other hours, so that a chart labelling every 24th
// category shows the days. Item texts use English names whatever the locale.

#include "FakeBackend.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace FakeStatistics {

enum class Period { Today = 1, Week = 2, Month = 3, Year = 4 };

// "1" to "4"; anything else is nothing.
std::optional<Period> periodFromCode(const std::string &code);

// Seconds [begin, end).
struct Range
{
    std::time_t begin = 0;
    std::time_t end = 0;
};

// The period that ends at now (the current second included).
Range periodRange(Period period, std::time_t now);
// The whole local days from the day of fromDate to the day of toDate, both
// local date-times ("yyyy-MM-dd HH:mm:ss" with any fraction, or a "T" in place
// of the blank); nothing when either cannot be read or toDate's day comes first.
std::optional<Range> dayRange(const std::string &fromDate, const std::string &toDate);
// A local date-time text as above.
std::optional<std::time_t> parseLocalDateTime(const std::string &text);
// "yyyy-MM-ddTHH:mm:ss" (anything after the seconds ignored) read as UTC.
std::optional<std::time_t> parseUtcDateTime(const std::string &text);

// The period's text: "14 Dec 2026" for a single day, "08 Dec - 14 Dec 2026"
// within a year, "29 Dec 2025 - 04 Jan 2026" across years.
std::string durationText(const Range &range);

// One reading of the user: time and values (0 where the device read nothing).
struct Sample
{
    std::time_t time = 0;
    int heartRate = 0;
    int spo2 = 0;
};
std::vector<Sample> samplesOf(const FakeUser &user);

// {"heatrate_ListDatewiseList": [...], "meta": ...}, items "heat_rate_reading"
// (the category's average, 0 without a reading), "lable" (local
// "yyyy-MM-ddTHH:mm:ss" of the category's start), "lable1" (the category),
// "lable2" (the date, with the time for minute and hour categories).
FakeJson heartRateList(const FakeUser &user, Period period, std::time_t now);
// {"spo2_ListDatewiseList": [...], "meta": ...}, items "spo2_reading",
// "created_date" (local start of the category), "lable", "lable1", "lable2".
FakeJson spo2List(const FakeUser &user, Period period, std::time_t now);

// {"heatrate_StatisticsDatewise": {maxhartrate, minhartrate, avghartrate,
// duration, remark}, "meta": ...} of the readings in the range. The remark is
// empty when every reading lies within 60 to 100 bpm, and counts the readings
// outside otherwise. No reading in the range: the figures are 0. A user
// without any reading gets code 0 and no record.
FakeJson heartRateStatistics(const FakeUser &user, const Range &range);
// The same for SpO2 ("spo2_StatisticsDatewise", maxspo2, minspo2, avgspo2);
// the remark counts the readings under 90 %.
FakeJson spo2Statistics(const FakeUser &user, const Range &range);

// Readings under 60 bpm / under 90 % in the range, newest first, all of
// them (as many as the remark counts): {"heatrate_ListDatewiseList": [{heat_rate_reading, lable
// (local "yyyy-MM-ddTHH:mm:ss"), lable1 ("Low")}]} and {"spo2_ListDatewise":
// [{spo2_reading, created_date (local), lable ("dd MMM yyyy"), lable1}]}.
constexpr int lowHeartRate = 60;
constexpr int lowSpo2 = 90;
FakeJson lowHeartRates(const FakeUser &user, const Range &range);
FakeJson lowSpo2Readings(const FakeUser &user, const Range &range);

// {"reportData": [{sedentary, lable1, lable}], "meta": ...}. Today: per
// minute, the minutes of the sedentary interval running at that minute
// (lable = "HH:mm", lable1 = date and time); week and month: the sedentary
// minutes within each category; year: the sedentary minutes of the month's
// average day, over its days up to today (lable1 = the category, lable = its
// local start). Empty when no interval touches the period.
FakeJson sedentaryReport(const FakeUser &user, Period period, std::time_t now);
// {"sedentaryStatistic": {shortest, longest, total, duration}, "meta": ...}:
// the intervals within the range (cut at its ends) as "HH:mm" texts (hours
// may exceed 24 in the total), or "0" each when there is none. A user without
// any interval gets code 0 and no record.
FakeJson sedentaryStatistics(const FakeUser &user, const Range &range);

} // namespace FakeStatistics
