#include "FakeAccounts.h"
#include "FakeStatistics.h"
#include "FakeStatisticsHistory.h"

#include <chrono>

// Statistics of the readings and sedentary intervals that a user holds, by
// period: chart lists, statistics (also for a range of days), low readings,
// sedentary time. Every request names the token's user and a period code
// ("reportType" 1 to 4); the list and statistics requests also carry dates,
// which only the "_ai" statistics read (the range of days to count).

using FakeStatistics::Period;
using FakeStatistics::Range;
using FakeStatistics::dayRange;
using FakeStatistics::heartRateList;
using FakeStatistics::heartRateStatistics;
using FakeStatistics::lowHeartRates;
using FakeStatistics::lowSpo2Readings;
using FakeStatistics::periodFromCode;
using FakeStatistics::periodRange;
using FakeStatistics::sedentaryReport;
using FakeStatistics::sedentaryStatistics;
using FakeStatistics::seedHistory;
using FakeStatistics::spo2List;
using FakeStatistics::spo2Statistics;

namespace {

enum class Envelope { A, B };

FakeJson envelopeOf(Envelope kind, int code, const std::string &message)
{
    return kind == Envelope::A ? FakeBackend::envelope(code, message) : FakeAccounts::envelopeB(code, message);
}

std::time_t statisticsNow()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

std::string queryParam(const httplib::Request &request, const char *key)
{
    return request.has_param(key) ? request.get_param_value(key) : std::string();
}

// What an answer is computed from.
struct Query
{
    const FakeUser &user;
    Period period;
    std::time_t now;
    const httplib::Request &request;
};

using Answer = std::function<std::optional<FakeJson>(const Query &)>;

// Checks the token, the user id and the period code, then answers with what
// the computation gives, or 400 when it gives nothing (dates it cannot read).
void addRoute(FakeBackend &backend, const std::string &name, Envelope kind, Answer answer)
{
    backend.get("/api/reading/" + name, [&backend, kind, answer](const httplib::Request &request,
                                                                 httplib::Response &response) {
        std::lock_guard lock(backend.dataMutex());
        FakeUser *user = FakeAccounts::authorizedUser(backend, request);
        if (!user)
            return FakeBackend::sendJson(
                response, envelopeOf(kind, 0, "Unauthorized: the token is missing or invalid"), 401);
        const auto userId = FakeAccounts::parseInt(queryParam(request, "user_id"));
        if (!userId || *userId != user->userId)
            return FakeBackend::sendJson(response, envelopeOf(kind, 0, "user_id does not match the signed-in user"),
                                         400);
        const auto period = periodFromCode(queryParam(request, "reportType"));
        if (!period)
            return FakeBackend::sendJson(response, envelopeOf(kind, 0, "reportType must be 1, 2, 3 or 4"), 400);
        const std::time_t now = statisticsNow();
        seedHistory(backend, *user, now);
        const std::optional<FakeJson> body = answer(Query{*user, *period, now, request});
        if (!body)
            return FakeBackend::sendJson(response, envelopeOf(kind, 0, "fromDate and toDate must be dates"), 400);
        FakeBackend::sendJson(response, *body);
    });
}

Range queryRange(const Query &query)
{
    return periodRange(query.period, query.now);
}

// The range of days that an "_ai" request names.
std::optional<Range> requestedDays(const Query &query)
{
    return dayRange(queryParam(query.request, "fromDate"), queryParam(query.request, "toDate"));
}

} // namespace

void registerStatisticsRoutes(FakeBackend &backend)
{
    // Heart rate.
    addRoute(backend, "heatrate_ListDatewiseForReporttestnew", Envelope::A,
             [](const Query &q) { return heartRateList(q.user, q.period, q.now); });
    addRoute(backend, "heatrate_StatisticsDatewise", Envelope::A,
             [](const Query &q) { return heartRateStatistics(q.user, queryRange(q)); });
    addRoute(backend, "heatrate_StatisticsDatewiseReport", Envelope::A,
             [](const Query &q) { return heartRateStatistics(q.user, queryRange(q)); });
    addRoute(backend, "heatrate_StatisticsDatewise_ai", Envelope::A, [](const Query &q) -> std::optional<FakeJson> {
        const auto days = requestedDays(q);
        if (!days)
            return std::nullopt;
        return heartRateStatistics(q.user, *days);
    });
    addRoute(backend, "GetLowResult_Datewise_hr", Envelope::A,
             [](const Query &q) { return lowHeartRates(q.user, queryRange(q)); });

    // SpO2.
    addRoute(backend, "spo2_ListDatewiseForReporttestnew", Envelope::A,
             [](const Query &q) { return spo2List(q.user, q.period, q.now); });
    addRoute(backend, "SPO2_StatisticsDatewise", Envelope::A,
             [](const Query &q) { return spo2Statistics(q.user, queryRange(q)); });
    addRoute(backend, "SPO2_StatisticsDatewiseReport", Envelope::A,
             [](const Query &q) { return spo2Statistics(q.user, queryRange(q)); });
    addRoute(backend, "SPO2_StatisticsDatewise_ai", Envelope::A, [](const Query &q) -> std::optional<FakeJson> {
        const auto days = requestedDays(q);
        if (!days)
            return std::nullopt;
        return spo2Statistics(q.user, *days);
    });
    addRoute(backend, "GetLowResult_Datewise_spo2", Envelope::A,
             [](const Query &q) { return lowSpo2Readings(q.user, queryRange(q)); });

    // Sedentary time.
    addRoute(backend, "sedentary_Report", Envelope::B,
             [](const Query &q) { return sedentaryReport(q.user, q.period, q.now); });
    addRoute(backend, "sedentary_StatisticsDatewiseReport", Envelope::B,
             [](const Query &q) { return sedentaryStatistics(q.user, queryRange(q)); });
}
