#include "FakeAccounts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

// Reading uploads, sedentary intervals and the top reading. Readings and
// intervals are kept per user, so the demo's history grows while it runs; the
// demo user starts with two weeks of seeded history.

using namespace FakeAccounts;

namespace {

void sendUnauthorized(httplib::Response &response)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, "Unauthorized: the token is missing or invalid"), 401);
}

void sendBadRequest(httplib::Response &response, const std::string &message)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, message), 400);
}

std::string utcText(std::time_t seconds)
{
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

// "yyyy-MM-ddTHH:mm:ss" with anything after the seconds ignored, as UTC.
std::optional<std::time_t> parseUtc(const std::string &text)
{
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
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::time_t nowSeconds()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

bool isInt(const FakeJson &body, const char *key)
{
    return body.contains(key) && body[key].is_number_integer();
}

bool isText(const FakeJson &body, const char *key)
{
    return body.contains(key) && body[key].is_string();
}

FakeJson readingRecord(int readingId, int userId, const std::string &date, int heartRate, int spo2, int cnum,
                       int fnum, int mnum, const std::string &raw1, const std::string &raw2)
{
    return FakeJson{{"reading_id", readingId}, {"user_id", userId},     {"reading_date", date},
                    {"heart_rate", heartRate}, {"spo2", spo2},          {"cnum", cnum},
                    {"fnum", fnum},            {"mnum", mnum},          {"raw_1", raw1},
                    {"raw_2", raw2},           {"created_date", date},  {"created_by", userId},
                    {"updated_date", nullptr}, {"updated_by", nullptr}, {"deleted_date", nullptr},
                    {"deleted_by", nullptr}};
}

FakeJson sedentaryRecord(int id, int userId, const std::string &start, const std::string &end,
                         const std::string &created)
{
    return FakeJson{{"sedentary_id", id},   {"sedentaryStartDateTime", start}, {"sedentaryEndDateTime", end},
                    {"user_id", userId},    {"created_date", created},         {"created_by", userId}};
}

// Two weeks of readings every 15 minutes up to 20 minutes ago, and a few
// sedentary intervals a day, for the demo user; call with the data lock held.
void seedHistory(FakeBackend &backend, FakeUser &user)
{
    if (user.readingHistorySeeded)
        return;
    user.readingHistorySeeded = true;
    if (user.username != "demo")
        return;
    std::mt19937 random(20260301);
    std::uniform_int_distribution<int> noise(-3, 3);
    const std::time_t now = nowSeconds();
    const std::time_t first = now - 14LL * 24 * 60 * 60;
    for (std::time_t t = first; t <= now - 20 * 60; t += 15 * 60) {
        const double phase = static_cast<double>(t % (24 * 60 * 60)) / (24 * 60 * 60) * 2 * M_PI;
        const int heartRate = 68 + static_cast<int>(std::lround(10 * std::sin(phase))) + noise(random);
        const int spo2 = std::clamp(97 + noise(random) / 2, 93, 100);
        const std::string date = utcText(t);
        user.readings.push_back(readingRecord(backend.nextId(), user.userId, date, heartRate, spo2, 0, 0, 0, "", ""));
    }
    const std::time_t today = localMidnight(now);
    for (int day = 13; day >= 0; --day) {
        const std::time_t midnight = localMidnight(today - day * 24LL * 60 * 60 + 12 * 60 * 60);
        const int starts[] = {9 * 60 + 40, 13 * 60 + 5, 16 * 60 + 30};
        const int lengths[] = {25, 48, 12};
        for (int i = 0; i < 3; ++i) {
            const std::time_t start = midnight + starts[i] * 60 + noise(random) * 60;
            const std::time_t end = start + (lengths[i] + noise(random)) * 60;
            if (end > now)
                continue;
            user.sedentaryIntervals.push_back(
                sedentaryRecord(backend.nextId(), user.userId, utcText(start), utcText(end), utcText(end)));
        }
    }
}

// The user of the token, whose id the body or query must name.
FakeUser *uploadingUser(FakeBackend &backend, const httplib::Request &request, httplib::Response &response,
                        std::optional<int> userId)
{
    FakeUser *user = authorizedUser(backend, request);
    if (!user) {
        sendUnauthorized(response);
        return nullptr;
    }
    if (!userId || *userId != user->userId) {
        sendBadRequest(response, "user_id does not match the signed-in user");
        return nullptr;
    }
    seedHistory(backend, *user);
    return user;
}

void addReading(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendBadRequest(response, "Invalid request");
    for (const char *key : {"user_id", "heart_rate", "spo2", "cnum", "fnum", "mnum", "created_by"})
        if (!isInt(*body, key))
            return sendBadRequest(response, std::string(key) + " must be a number");
    for (const char *key : {"reading_date", "raw_1", "raw_2", "created_date"})
        if (!isText(*body, key))
            return sendBadRequest(response, std::string(key) + " must be text");
    if (!parseUtc((*body)["reading_date"].get<std::string>()))
        return sendBadRequest(response, "reading_date is not a date");

    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, (*body)["user_id"].get<int>());
    if (!user)
        return;
    const FakeJson &b = *body;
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
        if (!isText(*body, key) || !parseUtc((*body)[key].get<std::string>()))
            return sendBadRequest(response, std::string(key) + " must be a date");
    const auto start = parseUtc((*body)["sedentaryStartDateTime"].get<std::string>());
    const auto end = parseUtc((*body)["sedentaryEndDateTime"].get<std::string>());
    if (*end < *start)
        return sendBadRequest(response, "The sedentary interval ends before it starts");

    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, (*body)["user_id"].get<int>());
    if (!user)
        return;
    FakeJson record = sedentaryRecord(backend.nextId(), user->userId, (*body)["sedentaryStartDateTime"],
                                      (*body)["sedentaryEndDateTime"], (*body)["created_date"]);
    user->sedentaryIntervals.push_back(record);
    FakeBackend::sendJson(response, FakeJson{{"addsedentaryafter", record},
                                             {"meta", envelopeB(1, "Sedentary time added successfully")}});
}

std::string durationText(std::int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60));
    return text;
}

void getTopReading(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto userId = request.has_param("user_id") ? parseInt(request.get_param_value("user_id")) : std::nullopt;
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = uploadingUser(backend, request, response, userId);
    if (!user)
        return;
    if (user->readings.empty()) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(0, "No data found")}});
        return;
    }
    // Figures of today's readings (local day); before the first one of the
    // day, of every reading.
    const std::time_t midnight = localMidnight(nowSeconds());
    std::vector<const FakeJson *> window;
    for (const auto &reading : user->readings)
        if (parseUtc(reading["reading_date"].get<std::string>()).value_or(0) >= midnight)
            window.push_back(&reading);
    if (window.empty())
        for (const auto &reading : user->readings)
            window.push_back(&reading);
    int maxHeart = 0, minHeart = 1000, maxSpo2 = 0, minSpo2 = 1000;
    long long sumHeart = 0, sumSpo2 = 0;
    for (const FakeJson *reading : window) {
        const int heart = (*reading)["heart_rate"].get<int>();
        const int spo2 = (*reading)["spo2"].get<int>();
        maxHeart = std::max(maxHeart, heart);
        minHeart = std::min(minHeart, heart);
        maxSpo2 = std::max(maxSpo2, spo2);
        minSpo2 = std::min(minSpo2, spo2);
        sumHeart += heart;
        sumSpo2 += spo2;
    }
    const auto count = static_cast<long long>(window.size());
    const FakeJson *latest = &user->readings.front();
    for (const auto &reading : user->readings)
        if (reading["reading_date"].get<std::string>() >= (*latest)["reading_date"].get<std::string>())
            latest = &reading;
    std::int64_t sedentarySeconds = 0;
    for (const auto &interval : user->sedentaryIntervals) {
        const auto start = parseUtc(interval["sedentaryStartDateTime"].get<std::string>());
        const auto end = parseUtc(interval["sedentaryEndDateTime"].get<std::string>());
        if (start && end && *start >= midnight)
            sedentarySeconds += *end - *start;
    }
    const FakeJson maxData{{"maxhartrate", maxHeart},
                           {"minhartrate", minHeart},
                           {"avghartrate", static_cast<int>(std::llround(double(sumHeart) / count))},
                           {"maxspo2", maxSpo2},
                           {"minspo2", minSpo2},
                           {"avgspo2", static_cast<int>(std::llround(double(sumSpo2) / count))},
                           {"tophartrate", (*latest)["heart_rate"]},
                           {"topspo2", (*latest)["spo2"]},
                           {"topcreated_date", (*latest)["reading_date"]},
                           {"topsedentary", durationText(sedentarySeconds)}};
    FakeBackend::sendJson(response, FakeJson{{"maxData", maxData}, {"meta", envelopeB(1, "Success")}});
}

} // namespace

void registerReadingRoutes(FakeBackend &backend)
{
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
}
