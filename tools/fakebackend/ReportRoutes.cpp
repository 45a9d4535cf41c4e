#include "FakeAccounts.h"
#include "FakeStatistics.h"
#include "FakeStatisticsHistory.h"
#include "FakeCommunity.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <set>

// The report page's journal calendar and the users' profile pictures:
//
// - GET /api/reading/getmonthwhise_HighlightData_feeling?user_id=&month=&year=
//   lists one item per local day of the month that holds a feeling or a low
//   reading (under 60 bpm or under 90 %): "created_date" the local time of
//   the day's feeling (else of its first low reading), "lable1" the feeling
//   ("" without one), "lable2" "Low SpO2", "Low HR" or, with both, "Low SpO2
//   & HR" ("" without a low reading), "spo2_reading" the day's lowest SpO2 (0 without readings),
//   "type" 1 for a feeling, 2 for readings alone.
// - GET /api/reading/GetPopupdata?user_id=&date=MM/dd/yyyy hh:mm AP gives
//   that local day's statistics (0 without readings) and its "feelingData";
//   a day without a feeling and without readings has no "feelingData".
// - GET /ProfilePic/<name> serves the pictures of the community's store
//   (FakeCommunity::picture: uploaded ones, and drawn ones for the seeded
//   names), 404 for any other name.
//
// The demo user's feelings are seeded with the reading history: one on
// most days of the past year.

using FakeStatistics::Range;
using FakeStatistics::Sample;
using FakeStatistics::dayRange;
using FakeStatistics::lowHeartRate;
using FakeStatistics::lowSpo2;
using FakeStatistics::parseUtcDateTime;
using FakeStatistics::samplesOf;
using FakeStatistics::seedHistory;
using FakeStatistics::utcText;

namespace {

const char *const kFeelings[] = {"Sick", "Not Well", "Alright", "Well", "Very Well"};

std::string reportParam(const httplib::Request &request, const char *key)
{
    return request.has_param(key) ? request.get_param_value(key) : std::string();
}

std::tm localParts(std::time_t time)
{
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

std::string localIsoText(std::time_t time)
{
    const std::tm parts = localParts(time);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string dayText(int year, int month, int day)
{
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", year, month, day);
    return text;
}

// The local day [begin, end) that starts at the local midnight of `time`.
Range dayOf(std::time_t time)
{
    const std::tm parts = localParts(time);
    const std::string text = dayText(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return *dayRange(text, text);
}

std::time_t reportNow()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

// The demo user's feelings of the past year, once: at 09:00 on four days
// of five, the feeling moving slowly between "Not Well" and "Very Well".
void seedFeelings(FakeBackend &backend, FakeUser &user, std::time_t now)
{
    static std::set<std::pair<const FakeBackend *, int>> seeded;
    if (user.username != "demo" || !seeded.insert({&backend, user.userId}).second)
        return;
    FakeJson &feelings = storedFeelings(backend, user.userId);
    FakeJson seededList = FakeJson::array();
    const Range today = dayOf(now);
    for (int back = 365; back >= 0; --back) {
        if ((back * 7 + 3) % 5 == 0)
            continue;
        const std::tm day = localParts(today.begin - std::time_t(back) * 86400 + 43200);
        std::tm at = day;
        at.tm_hour = 9;
        at.tm_min = 0;
        at.tm_sec = 0;
        at.tm_isdst = -1;
        const std::time_t time = std::mktime(&at);
        if (time > now)
            continue;
        const int type = 2 + (back / 3 + back % 4) % 4; // 2 "Not Well" .. 5 "Very Well"
        seededList.push_back(FakeJson{{"feeling_id", backend.nextId()},
                                      {"user_id", user.userId},
                                      {"type", type},
                                      {"record_date", utcText(time)},
                                      {"created_date", utcText(time)}});
    }
    // Seeded feelings come before any that the user records.
    for (FakeJson &feeling : feelings)
        seededList.push_back(std::move(feeling));
    feelings = std::move(seededList);
}

// The time and text of the latest feeling recorded within the range.
struct Feeling
{
    std::time_t time = 0;
    std::string text;
};

std::optional<Feeling> latestFeeling(FakeBackend &backend, const FakeUser &user, const Range &range)
{
    std::optional<Feeling> latest;
    for (const FakeJson &feeling : storedFeelings(backend, user.userId)) {
        const auto created = feeling.find("created_date");
        const auto type = feeling.find("type");
        if (created == feeling.end() || !created->is_string() || type == feeling.end() || !type->is_number_integer())
            continue;
        const auto time = parseUtcDateTime(created->get<std::string>());
        const int kind = type->get<int>();
        if (!time || *time < range.begin || *time >= range.end || kind < 1 || kind > 5)
            continue;
        if (!latest || *time >= latest->time)
            latest = Feeling{*time, kFeelings[kind - 1]};
    }
    return latest;
}

// What a day's readings say.
struct DaySummary
{
    int count = 0;
    int minHr = 0, maxHr = 0, avgHr = 0;
    int minSpo2 = 0, maxSpo2 = 0, avgSpo2 = 0;
    int lowHr = 0, lowSpo2Count = 0;
    std::time_t firstLow = 0;
};

DaySummary summarize(const std::vector<Sample> &samples, const Range &range)
{
    DaySummary day;
    long long hrSum = 0, spo2Sum = 0;
    int hrCount = 0, spo2Count = 0;
    for (const Sample &sample : samples) {
        if (sample.time < range.begin || sample.time >= range.end)
            continue;
        ++day.count;
        if (sample.heartRate > 0) {
            day.minHr = hrCount == 0 ? sample.heartRate : std::min(day.minHr, sample.heartRate);
            day.maxHr = std::max(day.maxHr, sample.heartRate);
            hrSum += sample.heartRate;
            ++hrCount;
            if (sample.heartRate < lowHeartRate) {
                ++day.lowHr;
                if (day.firstLow == 0 || sample.time < day.firstLow)
                    day.firstLow = sample.time;
            }
        }
        if (sample.spo2 > 0) {
            day.minSpo2 = spo2Count == 0 ? sample.spo2 : std::min(day.minSpo2, sample.spo2);
            day.maxSpo2 = std::max(day.maxSpo2, sample.spo2);
            spo2Sum += sample.spo2;
            ++spo2Count;
            if (sample.spo2 < lowSpo2) {
                ++day.lowSpo2Count;
                if (day.firstLow == 0 || sample.time < day.firstLow)
                    day.firstLow = sample.time;
            }
        }
    }
    if (hrCount > 0)
        day.avgHr = int(std::llround(double(hrSum) / hrCount));
    if (spo2Count > 0)
        day.avgSpo2 = int(std::llround(double(spo2Sum) / spo2Count));
    return day;
}

std::string countText(int count, const std::string &what)
{
    return std::to_string(count) + (count == 1 ? " reading " : " readings ") + what;
}

// "MM/dd/yyyy hh:mm AP": the local day it names.
std::optional<Range> dayOfRequest(const std::string &text)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    char marker[3] = {};
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d %2s", &month, &day, &year, &hour, &minute, marker) != 6)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const std::string date = dayText(year, month, day);
    return dayRange(date, date);
}

// The user of a journal request after the checks, or nothing (answered).
FakeUser *journalUser(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    FakeUser *user = FakeAccounts::authorizedUser(backend, request);
    if (!user) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Unauthorized: the token is missing or invalid"),
                              401);
        return nullptr;
    }
    const auto userId = FakeAccounts::parseInt(reportParam(request, "user_id"));
    if (!userId || *userId != user->userId) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "user_id does not match the signed-in user"), 400);
        return nullptr;
    }
    const std::time_t now = reportNow();
    seedHistory(backend, *user, now);
    seedFeelings(backend, *user, now);
    return user;
}

void highlights(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = journalUser(backend, request, response);
    if (!user)
        return;
    const auto month = FakeAccounts::parseInt(reportParam(request, "month"));
    const auto year = FakeAccounts::parseInt(reportParam(request, "year"));
    if (!month || !year || *month < 1 || *month > 12 || *year < 1970 || *year > 9999)
        return FakeBackend::sendJson(response, FakeBackend::envelope(0, "month and year must be numbers"), 400);

    const std::vector<Sample> samples = samplesOf(*user);
    FakeJson items = FakeJson::array();
    for (int day = 1; day <= 31; ++day) {
        const Range range = *dayRange(dayText(*year, *month, day), dayText(*year, *month, day));
        if (localParts(range.begin).tm_mon + 1 != *month)
            break; // past the month's last day
        const DaySummary summary = summarize(samples, range);
        const std::optional<Feeling> feeling = latestFeeling(backend, *user, range);
        // Names every kind of low reading that the day's popup lists.
        const std::string low = summary.lowSpo2Count > 0 && summary.lowHr > 0 ? "Low SpO2 & HR"
                                : summary.lowSpo2Count > 0                     ? "Low SpO2"
                                : summary.lowHr > 0                            ? "Low HR"
                                                                               : "";
        if (!feeling && low.empty())
            continue;
        const std::time_t time = feeling ? feeling->time : summary.firstLow;
        items.push_back(FakeJson{{"spo2_reading", summary.minSpo2},
                                 {"created_date", localIsoText(time)},
                                 {"lable", feeling ? feeling->text : low},
                                 {"lable1", feeling ? feeling->text : ""},
                                 {"lable2", low},
                                 {"type", feeling ? 1 : 2}});
    }
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["total"] = items.size();
    meta["search"] = "";
    FakeBackend::sendJson(response, FakeJson{{"dateHighlight", std::move(items)}, {"meta", meta}});
}

void journal(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = journalUser(backend, request, response);
    if (!user)
        return;
    const std::optional<Range> range = dayOfRequest(reportParam(request, "date"));
    if (!range)
        return FakeBackend::sendJson(response, FakeBackend::envelope(0, "date must read MM/dd/yyyy hh:mm AM"), 400);

    const DaySummary day = summarize(samplesOf(*user), *range);
    const std::optional<Feeling> feeling = latestFeeling(backend, *user, *range);
    FakeJson body = FakeJson::object();
    body["heatrate_StatisticsDatewise"] = FakeJson{{"maxhartrate", day.maxHr}, {"minhartrate", day.minHr},
                                                   {"avghartrate", day.avgHr}, {"duration", nullptr},
                                                   {"remark", nullptr}};
    body["spo2_StatisticsDatewise"] = FakeJson{{"maxspo2", day.maxSpo2}, {"minspo2", day.minSpo2},
                                               {"avgspo2", day.avgSpo2}, {"duration", nullptr},
                                               {"remark", nullptr}};
    if (feeling || day.count > 0) {
        const auto note = [&day](int lowCount, const std::string &what) -> FakeJson {
            if (day.count == 0)
                return nullptr;
            return lowCount == 0 ? FakeJson("N/A") : FakeJson(countText(lowCount, what));
        };
        const auto remark = [](int lowCount, const std::string &text) -> FakeJson {
            return lowCount == 0 ? FakeJson(nullptr) : FakeJson(text);
        };
        body["feelingData"] = FakeJson{
            {"feeling", feeling ? FakeJson(feeling->text) : FakeJson(nullptr)},
            {"hartrate", note(day.lowHr, "under 60 bpm")},
            {"hartrateRemark", remark(day.lowHr, "Lowest " + std::to_string(day.minHr) + " bpm")},
            {"spo2", note(day.lowSpo2Count, "under 90 %")},
            {"spo2Remark", remark(day.lowSpo2Count, "Lowest " + std::to_string(day.minSpo2) + " %")}};
    }
    body["meta"] = FakeBackend::envelope(1, "Success");
    FakeBackend::sendJson(response, body);
}

void profilePicture(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const std::string name = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    std::string bytes;
    {
        std::lock_guard lock(backend.dataMutex());
        bytes = backend.community().picture(name);
    }
    if (bytes.empty()) {
        response.status = 404;
        response.set_content("Not found", "text/plain");
        return;
    }
    response.set_content(bytes, "image/png");
}

} // namespace

void registerReportRoutes(FakeBackend &backend)
{
    backend.get("/api/reading/getmonthwhise_HighlightData_feeling",
                [&backend](const httplib::Request &request, httplib::Response &response) {
                    highlights(backend, request, response);
                });
    backend.get("/api/reading/GetPopupdata", [&backend](const httplib::Request &request, httplib::Response &response) {
        journal(backend, request, response);
    });
    backend.getMatching("/ProfilePic/(.+)", [&backend](const httplib::Request &request, httplib::Response &response) {
        profilePicture(backend, request, response);
    });
}
