/*
 * Turns a user's stored readings and sedentary intervals into the JSON answers of the fake
 * statistics services. Reading and interval texts are parsed as UTC, while periods, day ranges and
 * all labels are computed in the process's local time through localtime_r and mktime. Chart
 * answers build a Grid over the range: makeGrid steps from its begin, gives each distinct label
 * one category and records each step as a piece, and sample values or interval overlaps are then
 * gathered per category through find or the piece bounds. Statistics answers reduce the samples or
 * cut intervals of a range to figures and texts, and each JSON answer carries an envelope whose
 * total holds the item count for lists.
 */
#include "FakeStatistics.h"

#include "FakeAccounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace FakeStatistics {

namespace {

const char *const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Uses the process time zone; the reentrant localtime_r writes into parts rather than into a
// shared static buffer.
std::tm localParts(std::time_t time)
{
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

// Local year, month (1-12), day and time; out-of-range parts roll over.
std::time_t makeLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight saving applies, so summer and winter dates
    // both map to their real local time.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// Rebuilds the date at 00:00 instead of subtracting seconds, so days of 23 or 25 hours at a clock
// change still start at local midnight.
std::time_t startOfDay(std::time_t time)
{
    const std::tm parts = localParts(time);
    return makeLocal(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

// Adds to the day of the month and lets mktime normalise it, dropping any time of day: 31 Jan plus
// 1 becomes 1 Feb, and 3 Mar minus 6 becomes 25 Feb in a non-leap year.
std::time_t addDays(std::time_t dayStart, int days)
{
    const std::tm parts = localParts(dayStart);
    return makeLocal(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday + days);
}

// snprintf cuts anything past 63 characters; the patterns used here stay far below that.
std::string format(const char *pattern, auto... values)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string timeText(const std::tm &parts) // "HH:mm"
{
    return format("%02d:%02d", parts.tm_hour, parts.tm_min);
}

std::string localIsoText(const std::tm &parts) // "yyyy-MM-ddTHH:mm:ss"
{
    return format("%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string dayMonthText(const std::tm &parts) // "dd MMM"
{
    return format("%02d %s", parts.tm_mday, kMonthNames[parts.tm_mon]);
}

std::string dateText(const std::tm &parts) // "dd MMM yyyy"
{
    return dayMonthText(parts) + format(" %04d", parts.tm_year + 1900);
}

// ---- Categories of a chart list ----

enum class Step { Minute, Hour, Day, Month };

// One chart column; several pieces of a grid may point at the same category.
struct Category
{
    std::string name;        // the chart's category text
    std::string description; // date (and time) of the category
    std::string start;       // local "yyyy-MM-ddTHH:mm:ss" of its start
};

// The name is also the key that merges grid steps, so steps with equal names share one category.
// Week, hourly: Wednesday the 3rd of December reads "Wed 3 Dec" at 00:00 and "Wed 3 Dec 14:00" at
// 14:00; the month form drops the weekday, giving "3 Dec 14:00".
std::string categoryName(Period period, Step step, const std::tm &parts)
{
    const std::string day = period == Period::Week
        ? format("%s %d %s", kDayNames[parts.tm_wday], parts.tm_mday, kMonthNames[parts.tm_mon])
        : format("%d %s", parts.tm_mday, kMonthNames[parts.tm_mon]);
    switch (step) {
    case Step::Minute:
        return timeText(parts);
    case Step::Hour:
        return parts.tm_hour == 0 && parts.tm_min == 0 ? day : day + " " + timeText(parts);
    case Step::Day:
        return day;
    case Step::Month:
        return kMonthNames[parts.tm_mon];
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// Unlike the name, the description pads the day and adds the year, as "dd MMM yyyy, HH:mm" for
// minute and hour steps or "MMM yyyy" for a month.
std::string categoryDescription(Step step, const std::tm &parts)
{
    switch (step) {
    case Step::Minute:
    case Step::Hour:
        return dateText(parts) + ", " + timeText(parts);
    case Step::Day:
        return dateText(parts);
    case Step::Month:
        return format("%s %04d", kMonthNames[parts.tm_mon], parts.tm_year + 1900);
    }
    return {};
}

// The categories of a range, in order. Local times that repeat when the
// clocks go back fall into the category of their first occurrence, so every
// category name appears once.
struct Grid
{
    // The span the pieces cover; find answers nothing for times outside it.
    Range range;
    // In order of first occurrence during the walk, which is also chart order.
    std::vector<Category> categories;
    // Pieces [begin, next piece's begin or range end) and their category.
    std::vector<std::pair<std::time_t, std::size_t>> pieces;

    // upper_bound finds the first piece starting after time, and the piece before it holds time;
    // pieces sorted by begin are required. The range check guarantees that piece exists, since the
    // first piece starts at range.begin. Pieces at 0, 60 and 120 with time 75: upper_bound stops
    // at 120, and prev gives the piece at 60.
    std::optional<std::size_t> find(std::time_t time) const
    {
        if (time < range.begin || time >= range.end || pieces.empty())
            return std::nullopt;
        auto it = std::upper_bound(pieces.begin(), pieces.end(), time,
                                   [](std::time_t t, const auto &piece) { return t < piece.first; });
        return std::prev(it)->second;
    }

    // The last piece ends at range.end, not at its next step, so it may be shorter; today's last
    // minute piece ends at now + 1.
    std::time_t pieceEnd(std::size_t pieceIndex) const
    {
        return pieceIndex + 1 < pieces.size() ? pieces[pieceIndex + 1].first : range.end;
    }
};

// Minute and hour steps add real seconds, so across a clock change the local labels skip or repeat
// an hour. Day and month steps go by the calendar through mktime to the next local midnight or
// first of the next month; December's month index 12 rolls over to January of the next year.
std::time_t nextStep(Step step, std::time_t time)
{
    switch (step) {
    case Step::Minute:
        return time + 60;
    case Step::Hour:
        return time + 3600;
    case Step::Day:
        return addDays(time, 1);
    case Step::Month: {
        const std::tm parts = localParts(time);
        return makeLocal(parts.tm_year + 1900, parts.tm_mon + 2, 1);
    }
    }
    // Reached only for a value outside the enumeration.
    return time + 60;
}

// Walks the range from its begin, adding one piece per step and a category only when the step's
// name is new. When the clocks go back, the two hourly steps both labelled 01:00 share one name,
// so the second piece points at the first one's category. Pieces come out sorted because every
// step moves forward.
Grid makeGrid(Period period, Step step, Range range)
{
    Grid grid;
    grid.range = range;
    std::map<std::string, std::size_t> byName;
    for (std::time_t time = range.begin; time < range.end; time = nextStep(step, time)) {
        const std::tm parts = localParts(time);
        std::string name = categoryName(period, step, parts);
        // try_emplace keeps the existing index for a known name, or records the index the new
        // category is about to get.
        auto [it, inserted] = byName.try_emplace(name, grid.categories.size());
        if (inserted)
            grid.categories.push_back({std::move(name), categoryDescription(step, parts), localIsoText(parts)});
        grid.pieces.emplace_back(time, it->second);
    }
    return grid;
}

// Only the reading charts use this mapping; sedentaryReport picks its own steps.
Step readingStep(Period period)
{
    switch (period) {
    case Period::Today:
        return Step::Minute;
    case Period::Week:
    case Period::Month:
        return Step::Hour;
    case Period::Year:
        return Step::Day;
    }
    return Step::Minute;
}

// ---- Envelopes ----

FakeJson envelopeA(int code, const std::string &message, std::size_t total = 0)
{
    // Adds the item count to the shared envelope; the statistics answers leave it at 0.
    FakeJson meta = FakeBackend::envelope(code, message);
    meta["total"] = total;
    return meta;
}

FakeJson envelopeB(int code, const std::string &message, std::size_t total = 0)
{
    // The same with the accounts' second envelope form, which the sedentary answers use.
    FakeJson meta = FakeAccounts::envelopeB(code, message);
    meta["total"] = total;
    return meta;
}

const char *const kNoData = "No data found";
const char *const kSuccess = "Success";

// ---- Readings ----

std::vector<Sample> samplesIn(const FakeUser &user, const Range &range)
{
    // Half-open test: a reading at range.end belongs to the next range. The user's readings are
    // parsed again on each call and keep their stored order.
    std::vector<Sample> samples;
    for (const Sample &sample : samplesOf(user))
        if (sample.time >= range.begin && sample.time < range.end)
            samples.push_back(sample);
    return samples;
}

// The average of each category's non-zero values, 0 where it has none.
std::vector<int> categoryAverages(const Grid &grid, const std::vector<Sample> &samples, int Sample::*value)
{
    // Sums are long long, so many readings in one category cannot overflow int; samples outside
    // the grid's range, or with a value of 0 or below, add nothing.
    std::vector<long long> sums(grid.categories.size(), 0);
    std::vector<int> counts(grid.categories.size(), 0);
    for (const Sample &sample : samples) {
        if (sample.*value <= 0)
            continue;
        if (const auto index = grid.find(sample.time)) {
            sums[*index] += sample.*value;
            ++counts[*index];
        }
    }
    std::vector<int> averages(grid.categories.size(), 0);
    for (std::size_t i = 0; i < averages.size(); ++i)
        if (counts[i] > 0)
            averages[i] = static_cast<int>(std::llround(double(sums[i]) / counts[i]));
    return averages;
}

// All zero when no positive value exists.
struct Figures
{
    int lowest = 0;
    int highest = 0;
    int average = 0;
    int below = 0; // readings under the low threshold
    int above = 0; // readings over the high threshold
};

// A single pass: the first positive value seeds lowest and highest, so the struct's zero start
// never wins the minimum. Values of 0 or below count nowhere. With low 60 and high 100, the values
// 55, 0, 72 and 110 give lowest 55, highest 110, average 79 (237 / 3), below 1 and above 1.
Figures figuresOf(const std::vector<Sample> &samples, int Sample::*value, int low, int high)
{
    Figures figures;
    long long sum = 0;
    int count = 0;
    for (const Sample &sample : samples) {
        const int v = sample.*value;
        if (v <= 0)
            continue;
        figures.lowest = count == 0 ? v : std::min(figures.lowest, v);
        figures.highest = count == 0 ? v : std::max(figures.highest, v);
        sum += v;
        ++count;
        if (v < low)
            ++figures.below;
        if (v > high)
            ++figures.above;
    }
    if (count > 0)
        figures.average = static_cast<int>(std::llround(double(sum) / count));
    return figures;
}

// Singular only for exactly 1: "1 reading", "0 readings", "3 readings".
std::string readingCount(int count)
{
    return std::to_string(count) + (count == 1 ? " reading" : " readings");
}

// In the combined text only the first count carries the word, as in "2 readings below 60 bpm and 1
// above 100 bpm".
std::string heartRateRemark(const Figures &figures)
{
    if (figures.below > 0 && figures.above > 0)
        return readingCount(figures.below) + " below 60 bpm and " + std::to_string(figures.above) + " above 100 bpm";
    if (figures.below > 0)
        return readingCount(figures.below) + " below 60 bpm";
    if (figures.above > 0)
        return readingCount(figures.above) + " above 100 bpm";
    return "";
}

// Only the count under the low threshold appears in the text.
std::string spo2Remark(const Figures &figures)
{
    return figures.below > 0 ? readingCount(figures.below) + " below 90 %" : "";
}

// The readings under the threshold, newest first: every one that the remark counts.
std::vector<Sample> lowSamples(const FakeUser &user, const Range &range, int Sample::*value, int threshold)
{
    std::vector<Sample> low;
    for (const Sample &sample : samplesIn(user, range))
        if (sample.*value > 0 && sample.*value < threshold)
            low.push_back(sample);
    // stable_sort keeps readings with equal times in their stored order.
    std::stable_sort(low.begin(), low.end(), [](const Sample &a, const Sample &b) { return a.time > b.time; });
    return low;
}

// ---- Sedentary intervals ----

std::vector<Range> intervalsOf(const FakeUser &user)
{
    // Both ends are read as UTC texts. A record is skipped when either key is missing or not a
    // string, when a text cannot be read, or when the end is not after the start.
    std::vector<Range> intervals;
    for (const FakeJson &record : user.sedentaryIntervals) {
        const auto timeOf = [&record](const char *key) -> std::optional<std::time_t> {
            const auto it = record.find(key);
            if (it == record.end() || !it->is_string())
                return std::nullopt;
            return parseUtcDateTime(it->get<std::string>());
        };
        const auto start = timeOf("sedentaryStartDateTime");
        const auto end = timeOf("sedentaryEndDateTime");
        if (start && end && *end > *start)
            intervals.push_back({*start, *end});
    }
    return intervals;
}

// The intervals that overlap the range, whole.
std::vector<Range> intervalsTouching(const FakeUser &user, const Range &range)
{
    // Half-open overlap test: an interval ending exactly at range.begin does not touch the range.
    std::vector<Range> touching;
    for (const Range &interval : intervalsOf(user))
        if (interval.end > range.begin && interval.begin < range.end)
            touching.push_back(interval);
    return touching;
}

// The intervals within the range, cut at its ends.
std::vector<Range> intervalsWithin(const FakeUser &user, const Range &range)
{
    std::vector<Range> cut;
    for (const Range &interval : intervalsOf(user)) {
        // Clamps to the range: 09:00 to 11:00 against a range from 10:00 gives 10:00 to 11:00, and
        // an interval wholly outside ends up with end ≤ begin and is dropped.
        const Range piece{std::max(interval.begin, range.begin), std::min(interval.end, range.end)};
        if (piece.end > piece.begin)
            cut.push_back(piece);
    }
    return cut;
}

// Leftover seconds are truncated: 90061 s is 1501 minutes, giving "25:01".
std::string hoursMinutes(std::time_t seconds) // "HH:mm", hours may exceed 24
{
    const long long minutes = seconds / 60;
    return format("%02lld:%02lld", minutes / 60, minutes % 60);
}

} // namespace

std::optional<Period> periodFromCode(const std::string &code)
{
    if (code == "1")
        return Period::Today;
    if (code == "2")
        return Period::Week;
    if (code == "3")
        return Period::Month;
    if (code == "4")
        return Period::Year;
    return std::nullopt;
}

Range periodRange(Period period, std::time_t now)
{
    // The end is now + 1, so the current second lies inside the half-open range; the week starts
    // six local midnights back, giving seven days with today.
    const std::time_t today = startOfDay(now);
    const std::tm parts = localParts(now);
    switch (period) {
    case Period::Today:
        return {today, now + 1};
    case Period::Week:
        return {addDays(today, -6), now + 1};
    case Period::Month:
        return {makeLocal(parts.tm_year + 1900, parts.tm_mon + 1, 1), now + 1};
    case Period::Year:
        return {makeLocal(parts.tm_year + 1900, 1, 1), now + 1};
    }
    return {today, now + 1};
}

std::optional<std::time_t> parseLocalDateTime(const std::string &text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0;
    int consumed = 0;
    // %n stores the characters consumed and is not counted in the return value, so 7 conversions
    // and 19 characters mean the full date-time prefix was read, and any fraction after it is
    // ignored. A one-digit field such as month "1" leaves consumed at 18 and is rejected.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                    &second, &consumed)
            != 7
        || consumed != 19 || (separator != ' ' && separator != 'T'))
        return std::nullopt;
    const std::time_t time = makeLocal(year, month, day, hour, minute, second);
    const std::tm parts = localParts(time);
    // Reject dates that do not exist (a 30 February rolls over).
    if (time == -1 || parts.tm_year + 1900 != year || parts.tm_mon + 1 != month || parts.tm_mday != day)
        return std::nullopt;
    return time;
}

std::optional<std::time_t> parseUtcDateTime(const std::string &text)
{
    std::tm parts{};
    // Only the first 19 characters are parsed, so a fraction or zone suffix is ignored; a blank
    // separator is replaced by 'T' so strptime needs one format.
    if (text.size() < 19 || (text[10] != 'T' && text[10] != ' '))
        return std::nullopt;
    std::string head = text.substr(0, 19);
    head[10] = 'T';
    if (!strptime(head.c_str(), "%Y-%m-%dT%H:%M:%S", &parts))
        return std::nullopt;
    // timegm reads the fields as UTC, so the process time zone does not change the result, unlike
    // mktime.
    return timegm(&parts);
}

std::optional<Range> dayRange(const std::string &fromDate, const std::string &toDate)
{
    const auto from = parseLocalDateTime(fromDate);
    const auto to = parseLocalDateTime(toDate);
    if (!from || !to)
        return std::nullopt;
    // Both ends are snapped to local midnight and the end moved one day on, so the last day counts
    // whole: from and to on the same day give one day, of 24 hours, or 23 or 25 at a clock change.
    const Range range{startOfDay(*from), addDays(startOfDay(*to), 1)};
    if (range.end <= range.begin)
        return std::nullopt;
    return range;
}

std::string durationText(const Range &range)
{
    const std::tm first = localParts(range.begin);
    // range.end - 1 is the last second inside the range; max keeps an empty range from putting
    // last before first. tm_yday tells the days of a year apart.
    const std::tm last = localParts(std::max(range.begin, range.end - 1));
    if (first.tm_year == last.tm_year && first.tm_yday == last.tm_yday)
        return dateText(first);
    if (first.tm_year == last.tm_year)
        return dayMonthText(first) + " - " + dateText(last);
    return dateText(first) + " - " + dateText(last);
}

std::vector<Sample> samplesOf(const FakeUser &user)
{
    std::vector<Sample> samples;
    // Entries without a readable reading_date string are skipped; a missing or non-integer value
    // becomes 0, which the statistics treat as no reading.
    samples.reserve(user.readings.size());
    for (const FakeJson &reading : user.readings) {
        const auto date = reading.find("reading_date");
        if (date == reading.end() || !date->is_string())
            continue;
        const auto time = parseUtcDateTime(date->get<std::string>());
        if (!time)
            continue;
        const auto number = [&reading](const char *key) {
            const auto it = reading.find(key);
            return it != reading.end() && it->is_number_integer() ? it->get<int>() : 0;
        };
        samples.push_back({*time, number("heart_rate"), number("spo2")});
    }
    return samples;
}

FakeJson heartRateList(const FakeUser &user, Period period, std::time_t now)
{
    const Range range = periodRange(period, now);
    const std::vector<Sample> samples = samplesIn(user, range);
    FakeJson items = FakeJson::array();
    // No reading in the range gives an empty list with total 0, not a chart of zeros.
    if (!samples.empty()) {
        // The grid runs up to now + 1, so the last item is the current minute, hour or day.
        const Grid grid = makeGrid(period, readingStep(period), range);
        const std::vector<int> values = categoryAverages(grid, samples, &Sample::heartRate);
        for (std::size_t i = 0; i < grid.categories.size(); ++i) {
            const Category &category = grid.categories[i];
            items.push_back(FakeJson{{"heat_rate_reading", values[i]},
                                     {"lable", category.start},
                                     {"lable1", category.name},
                                     {"lable2", category.description}});
        }
    }
    // One item per category, so total is the category count.
    const std::size_t total = items.size();
    return FakeJson{{"heatrate_ListDatewiseList", std::move(items)}, {"meta", envelopeA(1, kSuccess, total)}};
}

FakeJson spo2List(const FakeUser &user, Period period, std::time_t now)
{
    const Range range = periodRange(period, now);
    const std::vector<Sample> samples = samplesIn(user, range);
    FakeJson items = FakeJson::array();
    if (!samples.empty()) {
        const Grid grid = makeGrid(period, readingStep(period), range);
        // Same layout as heartRateList with SpO2 values, plus created_date repeating the category
        // start.
        const std::vector<int> values = categoryAverages(grid, samples, &Sample::spo2);
        for (std::size_t i = 0; i < grid.categories.size(); ++i) {
            const Category &category = grid.categories[i];
            items.push_back(FakeJson{{"spo2_reading", values[i]},
                                     {"created_date", category.start},
                                     {"lable", category.start},
                                     {"lable1", category.name},
                                     {"lable2", category.description}});
        }
    }
    const std::size_t total = items.size();
    return FakeJson{{"spo2_ListDatewiseList", std::move(items)}, {"meta", envelopeA(1, kSuccess, total)}};
}

FakeJson heartRateStatistics(const FakeUser &user, const Range &range)
{
    // Code 0 only for a user without any reading; readings that all fall outside the range still
    // give code 1 with zero figures.
    if (user.readings.empty())
        return FakeJson{{"meta", envelopeA(0, kNoData)}};
    // Thresholds 60 and 100 are the ones the remark texts name.
    const Figures figures = figuresOf(samplesIn(user, range), &Sample::heartRate, lowHeartRate, 100);
    return FakeJson{{"heatrate_StatisticsDatewise",
                     {{"maxhartrate", figures.highest},
                      {"minhartrate", figures.lowest},
                      {"avghartrate", figures.average},
                      {"duration", durationText(range)},
                      {"remark", heartRateRemark(figures)}}},
                    {"meta", envelopeA(1, kSuccess)}};
}

FakeJson spo2Statistics(const FakeUser &user, const Range &range)
{
    // As for heart rate: code 0 only when the user has no reading at all.
    if (user.readings.empty())
        return FakeJson{{"meta", envelopeA(0, kNoData)}};
    const Figures figures = figuresOf(samplesIn(user, range), &Sample::spo2, lowSpo2, 100);
    return FakeJson{{"spo2_StatisticsDatewise",
                     {{"maxspo2", figures.highest},
                      {"minspo2", figures.lowest},
                      {"avgspo2", figures.average},
                      {"duration", durationText(range)},
                      {"remark", spo2Remark(figures)}}},
                    {"meta", envelopeA(1, kSuccess)}};
}

FakeJson lowHeartRates(const FakeUser &user, const Range &range)
{
    FakeJson items = FakeJson::array();
    // The stored UTC time of each sample is shown as local time.
    for (const Sample &sample : lowSamples(user, range, &Sample::heartRate, lowHeartRate))
        items.push_back(FakeJson{{"heat_rate_reading", sample.heartRate},
                                 {"lable", localIsoText(localParts(sample.time))},
                                 {"lable1", "Low"}});
    const std::size_t total = items.size();
    return FakeJson{{"heatrate_ListDatewiseList", std::move(items)}, {"meta", envelopeA(1, kSuccess, total)}};
}

FakeJson lowSpo2Readings(const FakeUser &user, const Range &range)
{
    FakeJson items = FakeJson::array();
    // Unlike the heart-rate list, lable holds the date alone, and the list key is
    // "spo2_ListDatewise".
    for (const Sample &sample : lowSamples(user, range, &Sample::spo2, lowSpo2)) {
        const std::tm parts = localParts(sample.time);
        items.push_back(FakeJson{{"spo2_reading", sample.spo2},
                                 {"created_date", localIsoText(parts)},
                                 {"lable", dateText(parts)},
                                 {"lable1", "Low"}});
    }
    const std::size_t total = items.size();
    return FakeJson{{"spo2_ListDatewise", std::move(items)}, {"meta", envelopeA(1, kSuccess, total)}};
}

FakeJson sedentaryReport(const FakeUser &user, Period period, std::time_t now)
{
    Range range = periodRange(period, now);
    Step step = Step::Minute;
    switch (period) {
    case Period::Today:
        step = Step::Minute;
        break;
    case Period::Week:
        step = Step::Day;
        break;
    case Period::Month:
        step = Step::Hour;
        break;
    case Period::Year:
        // All twelve months; the months to come hold nothing yet.
        step = Step::Month;
        // tm_year + 1901 is next year, so the range ends at next 1 January's local midnight and
        // spans twelve months.
        range.end = makeLocal(localParts(now).tm_year + 1901, 1, 1);
        break;
    }
    // Intervals are kept whole here; each piece below takes only its own overlap.
    const std::vector<Range> intervals = intervalsTouching(user, range);
    FakeJson items = FakeJson::array();
    if (!intervals.empty()) {
        const Grid grid = makeGrid(period, step, range);
        std::vector<long long> values(grid.categories.size(), 0);
        // Pieces add into their category, so a local hour repeated at a clock change lands in the
        // first category with that name.
        for (std::size_t p = 0; p < grid.pieces.size(); ++p) {
            const std::time_t begin = grid.pieces[p].first;
            const std::time_t end = grid.pieceEnd(p);
            long long &value = values[grid.pieces[p].second];
            for (const Range &interval : intervals) {
                // Half-open overlap test between the interval and the piece.
                if (interval.end <= begin || interval.begin >= end)
                    continue;
                // The running length is counted to the piece's end or the interval's end,
                // whichever comes first, rounded up, and the largest overlapping interval wins: an
                // interval from 10:00:30 seen in the piece 10:05 to 10:06 gives (330 + 59) / 60 =
                // 6. Other steps add the overlap in seconds.
                if (step == Step::Minute) // the running length of the interval, in minutes
                    value = std::max<long long>(value, (std::min(end, interval.end) - interval.begin + 59) / 60);
                else
                    value += std::min(end, interval.end) - std::max(begin, interval.begin);
            }
        }
        if (period == Period::Year) {
            // A month's figure is its average day: the time within it spread
            // over its days up to today.
            for (std::size_t p = 0; p < grid.pieces.size(); ++p) {
                const std::time_t begin = grid.pieces[p].first;
                const std::time_t end = grid.pieceEnd(p);
                // A month wholly past divides by all its days (the day of its last second, such as
                // 31), the current month by the days up to today, and a month still to come
                // reports 0.
                const int days = end <= now ? localParts(end - 1).tm_mday : begin <= now ? localParts(now).tm_mday : 0;
                long long &value = values[grid.pieces[p].second];
                // Rounds seconds per day to the nearest: 93000 s over 31 days gives (93000 + 15) /
                // 31 = 3000 s, which is 50 minutes below.
                value = days > 0 ? (value + days / 2) / days : 0;
            }
        }
        for (std::size_t i = 0; i < grid.categories.size(); ++i) {
            const Category &category = grid.categories[i];
            // Non-minute values are seconds, rounded to the nearest minute: 90 s gives 2, 89 s
            // gives 1.
            const long long minutes = step == Step::Minute ? values[i] : (values[i] + 30) / 60;
            if (period == Period::Today)
                items.push_back(
                    FakeJson{{"sedentary", minutes}, {"lable1", category.description}, {"lable", category.name}});
            else
                items.push_back(FakeJson{{"sedentary", minutes}, {"lable1", category.name}, {"lable", category.start}});
        }
    }
    // One item per category.
    const std::size_t total = items.size();
    return FakeJson{{"reportData", std::move(items)}, {"meta", envelopeB(1, kSuccess, total)}};
}

FakeJson sedentaryStatistics(const FakeUser &user, const Range &range)
{
    // Code 0 only for a user without any stored interval; intervals all outside the range give "0"
    // texts with code 1.
    if (user.sedentaryIntervals.empty())
        return FakeJson{{"meta", envelopeB(0, kNoData)}};
    // Cut at the range ends, so an interval running past the last midnight counts only its part
    // inside.
    const std::vector<Range> intervals = intervalsWithin(user, range);
    FakeJson record;
    if (intervals.empty()) {
        record = FakeJson{{"shortest", "0"}, {"longest", "0"}, {"total", "0"}, {"duration", durationText(range)}};
    } else {
        // Shortest and longest start from the first interval, so the minimum starts from a real
        // length.
        std::time_t shortest = intervals.front().end - intervals.front().begin;
        std::time_t longest = shortest;
        std::time_t total = 0;
        for (const Range &interval : intervals) {
            const std::time_t length = interval.end - interval.begin;
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
            total += length;
        }
        record = FakeJson{{"shortest", hoursMinutes(shortest)},
                          {"longest", hoursMinutes(longest)},
                          {"total", hoursMinutes(total)},
                          {"duration", durationText(range)}};
    }
    return FakeJson{{"sedentaryStatistic", std::move(record)}, {"meta", envelopeB(1, kSuccess)}};
}

} // namespace FakeStatistics
