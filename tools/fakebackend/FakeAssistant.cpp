#include "FakeAssistant.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

struct Period
{
    const char *name;          // "today"
    const char *previous;      // "yesterday"
    const char *compareAverage; // what past_week_avg_value stands for on this path
    const char *compareHighest; // what month_highest_value stands for
};

std::optional<Period> periodOf(const std::string &path)
{
    if (path == "/whatabout")
        return Period{"today", "yesterday", "this week's average", "this month's highest"};
    if (path == "/whataboutweek")
        return Period{"this week", "last week", "this month's average", "this year's highest"};
    if (path == "/whataboutmonth")
        return Period{"this month", "last month", "this year's average", "this year's highest"};
    if (path == "/whataboutyear")
        return Period{"this year", "last year", "this year's average", "this year's highest"};
    return std::nullopt;
}

std::string text(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

std::string orNoData(const std::string &value)
{
    return value.empty() ? "no data" : value;
}

// The leading whole number of a figure such as "72bpm" or "97%".
std::optional<int> figure(const std::string &value)
{
    if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front())))
        return std::nullopt;
    return std::atoi(value.c_str());
}

std::string joinChoices(const std::string &choices)
{
    std::string joined;
    std::size_t start = 0;
    while (start <= choices.size()) {
        const std::size_t end = choices.find("|:", start);
        const std::string part = choices.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Numbers among the choices are the ids of picked items, no names.
        const bool number = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        if (!part.empty() && !number)
            joined += (joined.empty() ? "" : ", ") + part;
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return joined;
}

std::string rangeRemark(bool spo2, const std::string &average)
{
    const std::optional<int> value = figure(average);
    if (!value)
        return {};
    if (spo2) {
        if (*value >= 95)
            return "An average of " + average + " lies within the usual range of 95 to 100%.";
        if (*value >= 90)
            return "An average of " + average
                + " is a little below the usual range of 95 to 100%, which is common with a long-term lung "
                  "condition; mention it at your next review.";
        return "An average of " + average
            + " is below 90%; if it stays there or you feel more breathless, contact your healthcare team.";
    }
    if (*value < 60)
        return "An average of " + average
            + " is below the usual resting range of 60 to 100 bpm; this can be normal for active people.";
    if (*value > 100)
        return "An average of " + average
            + " is above the usual resting range of 60 to 100 bpm; rest, breathe slowly and check again later.";
    return "An average of " + average + " lies within the usual resting range of 60 to 100 bpm.";
}

std::string profileRemark(const FakeJson &body)
{
    const std::string grade = text(body, "grade_type");
    const std::string symptoms = joinChoices(text(body, "simptoms"));
    const std::string medication = joinChoices(text(body, "medication"));
    if (grade.empty() && symptoms.empty() && medication.empty())
        return "Your health profile is empty; filling it in lets these notes take your condition into account.";
    std::string remark = "Taking your profile into account";
    if (!grade.empty())
        remark += " (grade: " + grade + ")";
    if (!symptoms.empty())
        remark += ", keep noting when " + symptoms + " come on";
    if (!medication.empty())
        remark += ", and keep taking " + medication + " as prescribed";
    return remark + ".";
}

std::string advice(const std::string &path, const FakeJson &body)
{
    const bool more = path.size() > 4 && path.compare(path.size() - 4, 4, "more") == 0;
    const std::optional<Period> period = periodOf(more ? path.substr(0, path.size() - 4) : path);
    if (!period)
        return {};
    const std::string kind = text(body, "query_type");
    const bool spo2 = kind == "SpO2";
    const std::string subject = kind.empty() ? "reading" : kind;
    const std::string average = text(body, "today_avg_value");

    std::ostringstream out;
    out << "Your " << subject << " " << period->name << ": average " << orNoData(average) << ", highest "
        << orNoData(text(body, "today_highest_value")) << ", lowest " << orNoData(text(body, "today_lowest_value"))
        << ".";
    if (more) {
        out << " Compared with " << period->previous << " (average " << orNoData(text(body, "yes_avg_value"))
            << ", highest " << orNoData(text(body, "yes_highest_value")) << ", lowest "
            << orNoData(text(body, "yes_lowest_value")) << ")";
        const std::optional<int> now = figure(average);
        const std::optional<int> before = figure(text(body, "yes_avg_value"));
        if (now && before && *now != *before)
            out << ", your average is " << (*now > *before ? "higher" : "lower") << " by " << std::abs(*now - *before)
                << ".";
        else
            out << ", your average has not changed.";
    } else {
        out << " For comparison, " << period->compareAverage << " is "
            << orNoData(text(body, "past_week_avg_value")) << " and " << period->compareHighest << " is "
            << orNoData(text(body, "month_highest_value")) << ".";
    }
    const std::string range = rangeRemark(spo2, average);
    if (!range.empty())
        out << "\n\n" << range;
    out << "\n\n" << profileRemark(body);
    out << "\n\nThese notes come from the local demo assistant and are no medical advice.";
    return out.str();
}

} // namespace

FakeAssistant::FakeAssistant()
{
    m_server.Post(R"(/([A-Za-z]+))", [this](const httplib::Request &request, httplib::Response &response) {
        handle(request, response);
    });
}

FakeAssistant::~FakeAssistant()
{
    stop();
}

int FakeAssistant::start(const std::string &host, int port)
{
    if (port == 0) {
        port = m_server.bind_to_any_port(host);
    } else if (!m_server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0)
        return -1;
    m_port = port;
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void FakeAssistant::stop()
{
    m_stopping = true;
    m_stopCondition.notify_all();
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string FakeAssistant::answerFor(const std::string &path, const FakeJson &body)
{
    if (path == "/createchat" || path == "/createchatcomment") {
        const std::string input = text(body, "inputData");
        if (path == "/createchat")
            return "You asked: \"" + input
                + "\". The local demo assistant cannot give medical advice, but a steady routine, regular "
                  "exercise within your limits and keeping your inhalers at hand help most people with a lung "
                  "condition. Ask your healthcare team about anything that worries you.";
        return "Thank you for sharing this. The local demo assistant read: \"" + input
            + "\". Others in the community have felt the same; your healthcare team can help with it too.";
    }
    return advice(path, body);
}

void FakeAssistant::handle(const httplib::Request &request, httplib::Response &response)
{
    record(request);
    if (const std::optional<FakeOverride> answer = overrideFor(request.path)) {
        if (answer->delayMs > 0) {
            std::unique_lock lock(m_stopMutex);
            m_stopCondition.wait_for(lock, std::chrono::milliseconds(answer->delayMs),
                                     [this] { return m_stopping.load(); });
        }
        response.status = answer->status;
        response.set_content(answer->body, answer->contentType.c_str());
        return;
    }
    const FakeJson body = FakeJson::parse(request.body, nullptr, false);
    if (!body.is_object()) {
        response.status = 400;
        response.set_content("The request body is not a JSON object.", "text/plain; charset=utf-8");
        return;
    }
    const std::string answer = answerFor(request.path, body);
    if (answer.empty()) {
        response.status = 404;
        response.set_content("Unknown path " + request.path, "text/plain; charset=utf-8");
        return;
    }
    response.set_content(answer, "text/plain; charset=utf-8");
}

void FakeAssistant::record(const httplib::Request &request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    recorded.path = request.path;
    recorded.params = {request.params.begin(), request.params.end()};
    for (const auto &[key, value] : request.headers)
        recorded.headers.emplace_back(key, value);
    recorded.body = request.body;
    if (m_logging)
        std::cout << "assistant " << request.method << ' ' << request.target << ' ' << request.body << std::endl;
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(recorded));
}

std::optional<FakeOverride> FakeAssistant::overrideFor(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_overrides.find(path); it != m_overrides.end())
        return it->second;
    if (const auto it = m_overrides.find("*"); it != m_overrides.end())
        return it->second;
    return std::nullopt;
}

std::vector<RecordedRequest> FakeAssistant::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> FakeAssistant::requestsTo(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> matching;
    for (const auto &request : m_requests)
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

void FakeAssistant::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void FakeAssistant::setOverride(const std::string &path, FakeOverride answer)
{
    std::lock_guard lock(m_mutex);
    m_overrides[path] = std::move(answer);
}

void FakeAssistant::clearOverrides()
{
    std::lock_guard lock(m_mutex);
    m_overrides.clear();
}
