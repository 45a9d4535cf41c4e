/*
 * Handles uploads of sensor readings, sedentary intervals and feelings, and computes the
 * top-reading summary. Each handler checks the body's field types and dates before taking the data
 * mutex. uploadingUser then compares the token with the body's or query's user_id and seeds the
 * user's history before any record is added or read. parseReadingUtc reads times as UTC from their
 * first 19 characters, while the top reading's "today" starts at local midnight. Feelings live in
 * a static map keyed by backend and user, outside FakeUser.
 */
#include "FakeAccounts.h"
#include "FakeStatisticsHistory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>

// Reading uploads, sedentary intervals and the top reading. Readings and
// intervals are kept per user, so the demo's history grows while it runs; the
// demo user starts with a year of seeded history (FakeStatisticsHistory.cpp).

using FakeAccounts::authorizedUser;
using FakeAccounts::envelopeB;
using FakeAccounts::jsonObjectBody;
using FakeAccounts::parseInt;
using FakeAccounts::sendBadRequest;
using FakeAccounts::sendUnauthorized;
using FakeStatistics::readingRecord;
using FakeStatistics::sedentaryRecord;

namespace {

// "yyyy-MM-ddTHH:mm:ss" with anything after the seconds ignored, as UTC.
std::optional<std::time_t> parseReadingUtc(const std::string &text)
{
    // timegm reads the fields as UTC where mktime would use the local zone. A text shorter than 19
    // characters, or one whose first 19 do not fit the pattern, gives nothing.
    std::tm parts{};
    if (text.size() < 19 || !strptime(text.substr(0, 19).c_str(), "%Y-%m-%dT%H:%M:%S", &parts))
        return std::nullopt;
    return timegm(&parts);
}

std::time_t localMidnight(std::time_t now)
{
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    // tm_isdst = -1 lets mktime work out whether summer time applies at midnight, so the result is
    // not an hour off on a day the clock changes.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::time_t nowSeconds()
{
    // Whole seconds are the unit that parseReadingUtc and localMidnight results are compared in.
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

bool isInt(const FakeJson &body, const char *key)
{
    // Only JSON integers pass; a number with a fraction, a null or a number written as text fails.
    return body.contains(key) && body[key].is_number_integer();
}

bool isReadingText(const FakeJson &body, const char *key)
{
    // An empty string passes; only the JSON type is checked.
    return body.contains(key) && body[key].is_string();
}

// The user of the token, whose id the body or query must name.
FakeUser *uploadingUser(FakeBackend &backend, const httplib::Request &request, httplib::Response &response,
                        std::optional<int> userId)
{
    // A bad token gets a 401 before the ids are compared.
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        sendUnauthorized(response);
        return nullptr;
    }
    // A missing id (nullopt from the query) and another user's id both give the same 400.
    if (!userId || *userId != user->userId) {
        sendBadRequest(response, "user_id does not match the signed-in user");
        return nullptr;
    }
    // Runs on every accepted call, while the caller holds the data mutex and before it reads or
    // appends.
    FakeStatistics::seedHistory(backend, *user, nowSeconds());
    return user;
}

void addReading(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendBadRequest(response, "Invalid request");
    // All seven numbers must be JSON integers; the first failing key is named in the 400.
    for (const char *key : {"user_id", "heart_rate", "spo2", "cnum", "fnum", "mnum", "created_by"})
        if (!isInt(*body, key))
            return sendBadRequest(response, std::string(key) + " must be a number");
    for (const char *key : {"reading_date", "raw_1", "raw_2", "created_date"})
        if (!isReadingText(*body, key))
            return sendBadRequest(response, std::string(key) + " must be text");
    // Only reading_date must parse as a date; the other texts need only be strings.
    if (!parseReadingUtc((*body)["reading_date"].get<std::string>()))
        return sendBadRequest(response, "reading_date is not a date");

    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, (*body)["user_id"].get<int>());
    if (!user)
        return;
    const FakeJson &b = *body;
    // created_by and created_date are type-checked above but not passed to readingRecord; the
    // record's id comes from nextId.
    FakeJson record = readingRecord(backend.nextId(), user->userId, b["reading_date"].get<std::string>(),
                                    b["heart_rate"].get<int>(), b["spo2"].get<int>(), b["cnum"].get<int>(),
                                    b["fnum"].get<int>(), b["mnum"].get<int>(), b["raw_1"].get<std::string>(),
                                    b["raw_2"].get<std::string>());
    user->readings.push_back(record);
    FakeBackend::sendJson(response,
                          FakeJson{{"reading", record}, {"meta", FakeBackend::envelope(1, "Reading added successfully")}});
}

void addSedentary(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendBadRequest(response, "Invalid request");
    for (const char *key : {"user_id", "created_by"})
        if (!isInt(*body, key))
            return sendBadRequest(response, std::string(key) + " must be a number");
    for (const char *key : {"sedentaryStartDateTime", "sedentaryEndDateTime", "created_date"})
        if (!isReadingText(*body, key) || !parseReadingUtc((*body)[key].get<std::string>()))
            return sendBadRequest(response, std::string(key) + " must be a date");
    const auto start = parseReadingUtc((*body)["sedentaryStartDateTime"].get<std::string>());
    const auto end = parseReadingUtc((*body)["sedentaryEndDateTime"].get<std::string>());
    // Equal times pass, giving a zero-length interval.
    if (*end < *start)
        return sendBadRequest(response, "The sedentary interval ends before it starts");

    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, (*body)["user_id"].get<int>());
    if (!user)
        return;
    // The three date fields are passed as the body's JSON values, not as the parsed times.
    FakeJson record = sedentaryRecord(backend.nextId(), user->userId, (*body)["sedentaryStartDateTime"],
                                      (*body)["sedentaryEndDateTime"], (*body)["created_date"]);
    user->sedentaryIntervals.push_back(record);
    FakeBackend::sendJson(response, FakeJson{{"addsedentaryafter", record},
                                             {"meta", envelopeB(1, "Sedentary time added successfully")}});
}

std::string durationText(std::int64_t seconds)
{
    char text[32];
    // Shows hours and minutes only, with the seconds dropped and the hours not capped at 24: 5430
    // s gives "01:30" and 100000 s gives "27:46".
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60));
    return text;
}

void getTopReading(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // A missing or non-numeric user_id reaches uploadingUser as nullopt and is refused there,
    // after the token check.
    const auto userId = request.has_param("user_id") ? parseInt(request.get_param_value("user_id")) : std::nullopt;
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, userId);
    if (!user)
        return;
    // This check runs after uploadingUser has seeded the history.
    if (user->readings.empty()) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(0, "No data found")}});
        return;
    }
    // Figures of today's readings (local day); before the first one of the
    // day, of every reading.
    const std::time_t midnight = localMidnight(nowSeconds());
    std::vector<const FakeJson *> window;
    for (const auto &reading : user->readings)
        if (parseReadingUtc(reading["reading_date"].get<std::string>()).value_or(0) >= midnight)
            window.push_back(&reading);
    if (window.empty())
        for (const auto &reading : user->readings)
            window.push_back(&reading);
    // A reading of 0 measured nothing (the finger was off the sensor): it is
    // left out of the figures, as the statistics pages leave it out.
    struct Figures
    {
        int lowest = 0, highest = 0;
        long long sum = 0, count = 0;
        void add(int value)
        {
            // Values of 0 or below are skipped. lowest takes the first counted value, since
            // starting it at 0 would keep it at 0.
            if (value <= 0)
                return;
            lowest = count == 0 ? value : std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
            ++count;
        }
        // llround rounds halves away from zero, so readings of 71 and 72 average 71.5 and give 72.
        // With no counted value every figure stays 0.
        int average() const { return count == 0 ? 0 : static_cast<int>(std::llround(double(sum) / count)); }
    };
    Figures heart, spo2;
    // For heart rates 0, 70, 80 and 75 the 0 is skipped, giving lowest 70, highest 80 and average
    // 225 / 3 = 75.
    for (const FakeJson *reading : window) {
        heart.add((*reading)["heart_rate"].get<int>());
        spo2.add((*reading)["spo2"].get<int>());
    }
    // The latest reading is chosen from all readings, not the window, by comparing the date texts,
    // which order correctly while they share one format. On equal dates the later entry wins
    // because of >=.
    const FakeJson *latest = &user->readings.front();
    for (const auto &reading : user->readings)
        if (reading["reading_date"].get<std::string>() >= (*latest)["reading_date"].get<std::string>())
            latest = &reading;
    // The longest sitting of today (the part since midnight of one that
    // began before), as the sedentary page's "Longest" counts it: the
    // figure is one uninterrupted stretch, not the day's total.
    std::int64_t sedentarySeconds = 0;
    for (const auto &interval : user->sedentaryIntervals) {
        const auto start = parseReadingUtc(interval["sedentaryStartDateTime"].get<std::string>());
        const auto end = parseReadingUtc(interval["sedentaryEndDateTime"].get<std::string>());
        // Only intervals ending after local midnight count. With the local zone at UTC, one from
        // 23:00 to 01:30 counts as 1 h 30 min and is shown as "01:30".
        if (start && end && *end > midnight)
            sedentarySeconds = std::max<std::int64_t>(sedentarySeconds, *end - std::max(*start, midnight));
    }
    const FakeJson maxData{{"maxhartrate", heart.highest},
                           {"minhartrate", heart.lowest},
                           {"avghartrate", heart.average()},
                           {"maxspo2", spo2.highest},
                           {"minspo2", spo2.lowest},
                           {"avgspo2", spo2.average()},
                           {"tophartrate", (*latest)["heart_rate"]},
                           {"topspo2", (*latest)["spo2"]},
                           {"topcreated_date", (*latest)["reading_date"]},
                           {"topsedentary", durationText(sedentarySeconds)}};
    FakeBackend::sendJson(response, FakeJson{{"maxData", maxData}, {"meta", envelopeB(1, "Success")}});
}

void addFeeling(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendBadRequest(response, "Invalid request");
    // Every listed field, including the deleted ones, must be an integer or a parsable date; a
    // null deleted_date is refused.
    for (const char *key : {"feeling_id", "user_id", "type", "created_by", "updated_by", "deleted_by"})
        if (!isInt(*body, key))
            return sendBadRequest(response, std::string(key) + " must be a number");
    for (const char *key : {"record_date", "created_date", "updated_date", "deleted_date"})
        if (!isReadingText(*body, key) || !parseReadingUtc((*body)[key].get<std::string>()))
            return sendBadRequest(response, std::string(key) + " must be a date");

    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, (*body)["user_id"].get<int>());
    if (!user)
        return;
    // The range check comes after the token check, so an out-of-range type answers status 0 with a
    // null object rather than a 400.
    const int type = (*body)["type"].get<int>();
    if (type < 1 || type > 5) {
        FakeBackend::sendJson(response, FakeJson{{"obj_add_how_I_feeling", nullptr},
                                                 {"meta", envelopeB(0, "Please choose how you are feeling")}});
        return;
    }
    // The whole body is stored as sent, with only feeling_id and user_id replaced by server
    // values.
    FakeJson record = *body;
    record["feeling_id"] = backend.nextId();
    record["user_id"] = user->userId;
    // Called while the data mutex is held, like the rest of the handler.
    storedFeelings(backend, user->userId).push_back(record);
    FakeBackend::sendJson(response, FakeJson{{"obj_add_how_I_feeling", record},
                                             {"meta", envelopeB(1, "Feeling added successfully")}});
}

} // namespace

// A feeling ("How are you feeling now?", type 1 "Sick" to 5 "Very Well"),
// kept per back end and user, newest last.
FakeJson &storedFeelings(FakeBackend &backend, int userId)
{
    // Keyed by the backend's address and the user id, so two FakeBackend objects keep separate
    // lists; the map lives for the whole program and nothing here removes entries.
    static std::map<std::pair<const FakeBackend *, int>, FakeJson> feelings;
    FakeJson &list = feelings[{&backend, userId}];
    // operator[] creates a null entry for a new key, which is turned into an empty array so
    // callers can push_back at once. The returned reference stays valid as other keys are added,
    // since std::map does not move its elements.
    if (!list.is_array())
        list = FakeJson::array();
    return list;
}

void registerReadingRoutes(FakeBackend &backend)
{
    // Each lambda captures the backend by reference, so the backend must outlive the server that
    // runs these routes.
    backend.post("/api/reading/addreading", [&backend](const httplib::Request &request, httplib::Response &response) {
        addReading(backend, request, response);
    });
    backend.post("/api/reading/addsedentary",
                 [&backend](const httplib::Request &request, httplib::Response &response) {
                     addSedentary(backend, request, response);
                 });
    backend.get("/api/reading/GetTop1DataByUserIdWithsedentary",
                [&backend](const httplib::Request &request, httplib::Response &response) {
                    getTopReading(backend, request, response);
                });
    backend.post("/api/reading/add_how_to_feeling",
                 [&backend](const httplib::Request &request, httplib::Response &response) {
                     addFeeling(backend, request, response);
                 });
}
