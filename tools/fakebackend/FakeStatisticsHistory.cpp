/*
 * Builds the demo user's history by appending JSON records to the user's reading and sedentary
 * lists, with ids taken from the backend. seedHistory runs at most once per user. seedReadings
 * walks a year one local day at a time, with a step that shrinks toward today, and feeds every
 * kept time to a single ReadingGenerator. That generator shapes heart rate and SpO2 from per-day
 * traits plus noise that drifts between calls. seedSedentary draws each day's sessions from a
 * generator seeded by that day's start. Day boundaries are local midnights found through mktime,
 * while record times are written as UTC text.
 */
#include "FakeStatisticsHistory.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace FakeStatistics {

namespace {

// Uses the reentrant localtime_r, so callers never share the static buffer that plain localtime
// fills.
std::tm historyLocalParts(std::time_t time)
{
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

// Moves by calendar days, not 86400-second steps, so the result stays on local midnight across
// daylight-saving changes; days may be negative.
std::time_t dayStartAfter(std::time_t dayStart, int days)
{
    std::tm parts = historyLocalParts(dayStart);
    // tm_mday may leave its range, e.g. the 3rd minus 6 gives -3, and mktime carries that into the
    // previous month.
    parts.tm_mday += days;
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    // -1 lets mktime decide whether daylight saving applies on the target date, so a 23- or
    // 25-hour day still ends on midnight.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::time_t historyStartOfDay(std::time_t time)
{
    return dayStartAfter(time, 0);
}

// Gaussian bump of height 1 at centre that falls to 1/e one width away, e.g. width 0.3 h gives
// about 0.37 at 18 minutes off centre.
double bump(double hour, double centre, double width)
{
    const double d = (hour - centre) / width;
    return std::exp(-d * d);
}

// A resting heart rate through the day, linear between these hours.
double baseHeartRate(double hour)
{
    static const double points[][2] = {{0, 64},  {5.5, 63}, {7, 70},  {9, 76},  {12, 78}, {13.5, 82},
                                       {15, 75}, {18, 74},  {21, 70}, {23, 66}, {24, 64}};
    // Finds the first point at or after hour and interpolates from the one before it, e.g. hour 8
    // lies between (7, 70) and (9, 76), f = 0.5, giving 73; an hour past 24, such as the last hour
    // of a 25-hour day, gets the flat 60.
    for (std::size_t i = 1; i < std::size(points); ++i) {
        if (hour <= points[i][0]) {
            const double f = (hour - points[i - 1][0]) / (points[i][0] - points[i - 1][0]);
            return points[i - 1][1] + f * (points[i][1] - points[i - 1][1]);
        }
    }
    return 60;
}

// What makes one day unlike another: stable for the day whatever the
// density of its readings.
struct DayTraits
{
    double offset = 0;       // bpm added all day
    double spo2Offset = 0;   // % added all day
    double walkCentre = -1;  // morning walk (hour), or none
    // Every real centre is non-negative, so -1 is the "none" value that ReadingGenerator::next
    // tests with >= 0.
    double exerciseCentre = -1;
    double dipCentre = -1;   // a night-time SpO2 dip (hour), or none
};

// The seed comes from the day's hour count, so a given day gets the same traits whenever it is
// reached. The draws come in a fixed order, so adding or moving one changes every later trait.
// forceDip adds a dip even when the 6% roll fails, and noDip blocks both the dip and the cold.
DayTraits traitsOf(std::time_t dayStart, bool forceDip, bool noDip)
{
    std::mt19937 random(static_cast<std::uint32_t>(dayStart / 3600) * 2654435761u);
    std::uniform_real_distribution<double> unit(0, 1);
    DayTraits traits;
    traits.offset = unit(random) * 4 - 2;
    // A little higher in winter, and now and then a few days with a cold.
    const int yearDay = historyLocalParts(dayStart).tm_yday;
    // Seasonal cosine of amplitude 3 bpm that peaks at year day 20 and is near -3 half a year
    // later.
    traits.offset += 3 * std::cos(2 * M_PI * (yearDay - 20) / 365.25);
    // Seeded from the 432000-second block holding dayStart, so the days in one block share the
    // roll and a cold lasts several days; about 8% of blocks have one.
    std::mt19937 spell(static_cast<std::uint32_t>(dayStart / (5 * 86400)) * 40503u + 7u);
    if (std::uniform_real_distribution<double>(0, 1)(spell) < 0.08 && !noDip) {
        traits.offset += 8;
        traits.spo2Offset = -1.5;
    }
    // 75% of days get a walk centred between 7.4 and 8.2 h; 30% get exercise between 17 and 18.5
    // h.
    if (unit(random) < 0.75)
        traits.walkCentre = 7.4 + unit(random) * 0.8;
    if (unit(random) < 0.3)
        traits.exerciseCentre = 17 + unit(random) * 1.5;
    const bool dip = unit(random) < 0.06;
    // A dip is centred between 2 and 4 h.
    if ((dip || forceDip) && !noDip)
        traits.dipCentre = 2 + unit(random) * 2;
    return traits;
}

// Turns a time into one heart-rate and SpO2 reading and carries its noise from call to call, so
// calls must come in time order. Traits are reloaded whenever dayStart changes. With the fixed
// seed, the same sequence of calls gives the same readings.
class ReadingGenerator
{
public:
    explicit ReadingGenerator(std::time_t today) : m_today(today), m_random(20260301) {}

    // A reading at a time of the day that starts at dayStart.
    void next(std::time_t dayStart, std::time_t time, double stepSeconds, int &heartRate, int &spo2)
    {
        if (dayStart != m_dayStart) {
            m_dayStart = dayStart;
            // The week's chart shows one night with a dip; today has none.
            m_traits = traitsOf(dayStart, dayStart == dayStartAfter(m_today, -2), dayStart == m_today);
        }
        // Noise that drifts: the closer the readings, the more alike.
        const double keep = std::exp(-stepSeconds / 600.0);
        // keep² + spread² = 1, so each noise keeps unit variance before scaling, giving steady
        // deviations of 3 bpm and 0.8%. At a 60 s step keep ≈ 0.905 and readings stay alike; at a
        // 3 h step keep ≈ 1.5e-8 and they are nearly independent.
        const double spread = std::sqrt(1 - keep * keep);
        m_heartNoise = keep * m_heartNoise + spread * 3.0 * m_normal(m_random);
        m_spo2Noise = keep * m_spo2Noise + spread * 0.8 * m_normal(m_random);

        // time - dayStart is in seconds, e.g. 08:30 gives 8.5.
        const double hour = (time - dayStart) / 3600.0;
        double heart = baseHeartRate(hour) + m_traits.offset + m_heartNoise;
        // The SpO2 baseline steps up at 6 am rather than sloping.
        double oxygen = (hour < 6 ? 95.3 : 96.8) + m_traits.spo2Offset + m_spo2Noise;
        if (m_traits.walkCentre >= 0) {
            // A walk adds up to 26 bpm and takes up to 1% of oxygen at its centre.
            heart += 26 * bump(hour, m_traits.walkCentre, 0.3);
            oxygen -= bump(hour, m_traits.walkCentre, 0.3);
        }
        if (m_traits.exerciseCentre >= 0)
            heart += 32 * bump(hour, m_traits.exerciseCentre, 0.35);
        // A dip takes up to 8%, e.g. 95.3 falls to about 87, still inside the clamp below.
        if (m_traits.dipCentre >= 0)
            oxygen -= 8 * bump(hour, m_traits.dipCentre, 0.3);
        // Rounds, then clamps, so stored values stay within 45–130 bpm and 85–100%.
        heartRate = std::clamp(static_cast<int>(std::lround(heart)), 45, 130);
        spo2 = std::clamp(static_cast<int>(std::lround(oxygen)), 85, 100);
    }

private:
    std::time_t m_today;
    std::mt19937 m_random;
    std::normal_distribution<double> m_normal{0, 1};
    // -1 makes the first call load traits.
    std::time_t m_dayStart = -1;
    DayTraits m_traits;
    double m_heartNoise = 0;
    double m_spo2Noise = 0;
};

// Appends readings in time order, so ids rise with time. The step passed to the generator equals
// the spacing, which keeps the noise correlation matched to the cadence.
void seedReadings(FakeBackend &backend, FakeUser &user, std::time_t now)
{
    const std::time_t today = historyStartOfDay(now);
    // Six days back, so that together with today the 10-minute cadence spans seven days.
    const std::time_t weekStart = dayStartAfter(today, -6);
    // 35 days back marks the start of the hourly cadence.
    const std::time_t monthsAgo = dayStartAfter(today, -35);
    const std::time_t yearStart = dayStartAfter(today, -365);
    // The device was off for a while three evenings ago, and over lunch today;
    // three readings this morning came without a pulse.
    const std::time_t offFrom = dayStartAfter(today, -3) + 19 * 3600;
    const std::time_t offTo = offFrom + 2 * 3600;
    const std::time_t lunchFrom = today + 12 * 3600 + 20 * 60;
    const std::time_t lunchTo = today + 12 * 3600 + 45 * 60;
    const std::time_t zeroFrom = today + 10 * 3600 + 5 * 60;
    const std::time_t zeroTo = zeroFrom + 3 * 60;

    ReadingGenerator generator(today);
    // Day by day, so that local time is worked out once a day.
    for (std::time_t dayStart = yearStart; dayStart <= today;) {
        const std::time_t nextDay = dayStartAfter(dayStart, 1);
        // The cadence is chosen by the day's start, so a whole day uses one step.
        const std::time_t step = dayStart < monthsAgo ? 3 * 3600
            : dayStart < weekStart                    ? 3600
            : dayStart < today                        ? 600
                                                      : 60;
        // Today stops 30 s before now, so no reading lies in the future. If now is less than 30 s
        // past midnight, last comes before today and today gets no readings.
        const std::time_t last = dayStart < today ? nextDay - 1 : now - 30;
        for (std::time_t time = dayStart; time <= last; time += step) {
            // Skipped times never call the generator, so its noise carries across the gap as if
            // one step had passed.
            if ((time >= offFrom && time < offTo) || (time >= lunchFrom && time < lunchTo))
                continue;
            int heartRate = 0;
            int spo2 = 0;
            generator.next(dayStart, time, double(step), heartRate, spo2);
            // The pulseless readings still go through the generator, so the readings after them
            // are unaffected.
            if (time >= zeroFrom && time < zeroTo)
                heartRate = spo2 = 0;
            user.readings.push_back(
                readingRecord(backend.nextId(), user.userId, utcText(time), heartRate, spo2, 0, 0, 0, "", ""));
        }
        dayStart = nextDay;
    }
}

// Working days: sessions at the computer from the morning to the evening,
// with a lunch break; weekends: one or two shorter ones. A day that has had
// no session by now (the small hours) gets one that ended a minute ago, so
// that today is never empty.
void seedSedentary(FakeBackend &backend, FakeUser &user, std::time_t now)
{
    const std::time_t today = historyStartOfDay(now);
    bool sessionToday = false;
    // Drops sessions that end after now or have no length. sessionToday notes any kept session
    // that starts at or after today's midnight.
    const auto add = [&](std::time_t start, std::time_t end) {
        if (end > now || end <= start)
            return;
        user.sedentaryIntervals.push_back(
            sedentaryRecord(backend.nextId(), user.userId, utcText(start), utcText(end), utcText(end)));
        sessionToday = sessionToday || start >= today;
    };
    for (int day = -365; day <= 0; ++day) {
        const std::time_t dayStart = dayStartAfter(today, day);
        // The seed depends only on the day's start, so one day's draws never shift another's.
        std::mt19937 random(static_cast<std::uint32_t>(dayStart / 3600) ^ 0x5eda7u);
        const auto minutes = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random) * 60;
        };
        const int weekday = historyLocalParts(dayStart).tm_wday;
        // In tm_wday, 0 is Sunday and 6 is Saturday; weekends get an afternoon session starting
        // 14:00–17:00, and about half of them also get an evening one.
        if (weekday == 0 || weekday == 6) {
            const std::time_t start = dayStart + 14 * 3600 + minutes(0, 180);
            add(start, start + minutes(20, 90));
            if (random() % 2 == 0) {
                const std::time_t evening = dayStart + 20 * 3600 + minutes(0, 60);
                add(evening, evening + minutes(15, 60));
            }
            continue;
        }
        const std::time_t lunch = dayStart + 12 * 3600 + 30 * 60;
        const std::time_t stop = dayStart + 17 * 3600 + 30 * 60;
        // The first working session starts between 8:45 and 9:25.
        std::time_t cursor = dayStart + 8 * 3600 + 45 * 60 + minutes(0, 40);
        bool lunchTaken = false;
        // Sessions follow one another until the next one would start at or after 17:30.
        while (cursor < stop) {
            std::time_t end = cursor + minutes(35, 150);
            int pause = 0;
            if (!lunchTaken && end > lunch) {
                // The first session to pass 12:30 is cut to 12:30 plus 0–15 min, but kept at least
                // 20 min long, e.g. a 12:25 start ends at 12:45.
                end = std::max(cursor + 20 * 60, lunch + minutes(0, 15));
                lunchTaken = true;
                pause = minutes(40, 60);
            } else {
                pause = minutes(5, 20);
            }
            // A session starting just before 17:30 may run on, but never past 18:00.
            end = std::min(end, dayStart + 18 * 3600);
            add(cursor, end);
            cursor = end + pause;
        }
    }
    // The late session starts 75 min ago but not before midnight, and is added only if it lasts at
    // least 3 min, e.g. at 00:02 only 1 min remains and nothing is added, while at 00:30 it runs
    // 00:00–00:29.
    const std::time_t lateStart = std::max(today, now - 75 * 60);
    if (!sessionToday && now - 60 - lateStart >= 3 * 60)
        add(lateStart, now - 60);
}

} // namespace

std::string utcText(std::time_t seconds)
{
    std::tm parts{};
    // gmtime_r gives UTC fields; milliseconds are always written as .000, and the 24-character
    // result fits the 32-byte buffer.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

FakeJson readingRecord(int readingId, int userId, const std::string &date, int heartRate, int spo2, int cnum,
                       int fnum, int mnum, const std::string &raw1, const std::string &raw2)
{
    // Built in place: the demo's history holds many of these.
    FakeJson record = FakeJson::object();
    // Appends to the object's own container, reserved for exactly its 16 fields, in the order
    // written.
    auto &fields = record.get_ref<FakeJson::object_t &>();
    fields.reserve(16);
    fields.emplace_back("reading_id", readingId);
    fields.emplace_back("user_id", userId);
    fields.emplace_back("reading_date", date);
    fields.emplace_back("heart_rate", heartRate);
    fields.emplace_back("spo2", spo2);
    fields.emplace_back("cnum", cnum);
    fields.emplace_back("fnum", fnum);
    fields.emplace_back("mnum", mnum);
    fields.emplace_back("raw_1", raw1);
    fields.emplace_back("raw_2", raw2);
    // The created date is the reading date, and the creator is the user.
    fields.emplace_back("created_date", date);
    fields.emplace_back("created_by", userId);
    for (const char *key : {"updated_date", "updated_by", "deleted_date", "deleted_by"})
        fields.emplace_back(key, nullptr);
    return record;
}

// created is a separate argument; seedSedentary passes the end time.
FakeJson sedentaryRecord(int id, int userId, const std::string &start, const std::string &end,
                         const std::string &created)
{
    return FakeJson{{"sedentary_id", id},   {"sedentaryStartDateTime", start}, {"sedentaryEndDateTime", end},
                    {"user_id", userId},    {"created_date", created},         {"created_by", userId}};
}

void seedHistory(FakeBackend &backend, FakeUser &user, std::time_t now)
{
    if (user.readingHistorySeeded)
        return;
    // The flag is set before the name check, so any later call returns at once, for the demo user
    // and for every other user.
    user.readingHistorySeeded = true;
    if (user.username != "demo")
        return;
    // Readings are seeded before sedentary intervals, so reading ids come first.
    seedReadings(backend, user, now);
    seedSedentary(backend, user, now);
}

} // namespace FakeStatistics
