/*
 * Answers POSTed JSON objects with plain text on one catch-all route. The constructor registers a
 * POST handler for any path made of a single segment of letters. handle records the request, lets
 * an override answer first, parses the body and asks answerFor for the text. answerFor answers the
 * two chat paths itself and passes every other path to advice, which knows the period paths with
 * or without a trailing "more". advice builds its summary from the body's figure texts, a range
 * remark and a profile remark. An unknown path gives an empty string, which handle turns into a
 * 404; a body that is not a JSON object gets a 400.
 */
#include "FakeAssistant.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

// The wording one period path puts into its answer; compareAverage and compareHighest label the
// past_week_avg_value and month_highest_value fields, whose meaning changes with the path.
struct Period
{
    const char *name;          // "today"
    const char *previous;      // "yesterday"
    const char *compareAverage; // what past_week_avg_value stands for on this path
    const char *compareHighest; // what month_highest_value stands for
};

// Takes the path with any "more" already stripped; any other path gives nullopt, which advice
// turns into an empty answer and so into a 404.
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

// A missing key or a non-string value (a number such as 72) gives an empty string, which the
// answer later shows as "no data".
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
    // Only a leading digit is accepted, so "-5" or " 72" give nullopt; atoi then stops at the
    // first non-digit, so "72bpm" gives 72.
    if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front())))
        return std::nullopt;
    return std::atoi(value.c_str());
}

// Splits on the two-character separator "|:" and keeps the non-empty, non-numeric parts:
// "Cough|:3|:Wheeze" gives "Cough, Wheeze".
std::string joinChoices(const std::string &choices)
{
    std::string joined;
    std::size_t start = 0;
    // The loop runs while start is at most the size, so a trailing separator still yields one
    // empty part; the npos break is what ends the loop.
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
        // Steps past both characters of the separator.
        start = end + 2;
    }
    return joined;
}

// Empty when the average has no leading number. With spo2, "93%" gives 93, which is at least 90
// but below 95, so the "a little below" text is chosen; otherwise "48bpm" falls below 60.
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

// With grade "II" and simptoms "Cough", the answer is "Taking your profile into account (grade:
// II), keep noting when Cough come on."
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
    // "/whataboutweekmore" ends in "more" and is looked up as "/whataboutweek". The size check
    // keeps compare inside the string.
    const bool more = path.size() > 4 && path.compare(path.size() - 4, 4, "more") == 0;
    const std::optional<Period> period = periodOf(more ? path.substr(0, path.size() - 4) : path);
    if (!period)
        return {};
    const std::string kind = text(body, "query_type");
    // Only the exact text "SpO2" selects the oxygen ranges; any other kind, empty included, uses
    // the heart-rate ranges.
    const bool spo2 = kind == "SpO2";
    const std::string subject = kind.empty() ? "reading" : kind;
    const std::string average = text(body, "today_avg_value");

    std::ostringstream out;
    out << "Your " << subject << " " << period->name << ": average " << orNoData(average) << ", highest "
        << orNoData(text(body, "today_highest_value")) << ", lowest " << orNoData(text(body, "today_lowest_value"))
        << ".";
    // The "more" paths compare with the previous period's yes_* fields instead of the wider
    // averages.
    if (more) {
        out << " Compared with " << period->previous << " (average " << orNoData(text(body, "yes_avg_value"))
            << ", highest " << orNoData(text(body, "yes_highest_value")) << ", lowest "
            << orNoData(text(body, "yes_lowest_value")) << ")";
        const std::optional<int> now = figure(average);
        const std::optional<int> before = figure(text(body, "yes_avg_value"));
        // "72bpm" against "68bpm" gives "higher by 4". The else branch covers equal figures and
        // also either figure lacking a leading number.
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
    // The range remark appears only when the average has a leading number; the profile remark and
    // the closing line always appear.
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
    // The pattern takes a single segment of letters only, so paths with digits or further slashes
    // are not handled here.
    server().Post(R"(/([A-Za-z]+))", [this](const httplib::Request &request, httplib::Response &response) {
        handle(request, response);
    });
}

FakeAssistant::~FakeAssistant()
{
    stop();
}

// Both chat paths echo inputData inside fixed text; a missing inputData echoes an empty quote.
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
    // Recording comes before the override, so overridden requests are logged too.
    record(request);
    if (applyOverride(request, response))
        return;
    // The false argument asks the parser not to throw, so malformed text reaches the object check
    // and gets a 400.
    const FakeJson body = FakeJson::parse(request.body, nullptr, false);
    if (!body.is_object()) {
        response.status = 400;
        response.set_content("The request body is not a JSON object.", "text/plain; charset=utf-8");
        return;
    }
    // An empty answer means answerFor did not know the path.
    const std::string answer = answerFor(request.path, body);
    if (answer.empty()) {
        response.status = 404;
        response.set_content("Unknown path " + request.path, "text/plain; charset=utf-8");
        return;
    }
    response.set_content(answer, "text/plain; charset=utf-8");
}

std::string FakeAssistant::logLine(const httplib::Request &request) const
{
    return "assistant " + request.method + ' ' + request.target + ' ' + request.body;
}

void FakeAssistant::setOverride(const std::string &path, FakeOverride answer)
{
    // Every route of this service is a POST, so the method is fixed here.
    FakeHttpServer::setOverride("POST", path, std::move(answer));
}

void FakeAssistant::queueOverride(const std::string &path, FakeOverride answer)
{
    FakeHttpServer::queueOverride("POST", path, std::move(answer));
}
