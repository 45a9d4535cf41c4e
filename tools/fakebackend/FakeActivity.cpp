/*
 * Records profile-page activity lines on users and turns them into the form the API serves. record
 * writes one line into the actor's activityByYou. For a comment, hug or helpful mark on someone
 * else's post, it also writes one into the author's activityInConversations, and insertByDate
 * keeps both lists newest first. served copies the lines, rewrites GIF addresses through mediaUrl
 * and replaces each stored date with an age phrase from timeAgo.
 */
#include "FakeActivity.h"

#include "FakeCommunity.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace {

std::time_t parseActivityTime(const std::string &text)
{
    std::tm parts{};
    // Only the first 19 characters are read, so a fractional second or zone suffix after them is
    // ignored.
    std::istringstream in(text.substr(0, 19));
    in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
    // Unparsable text yields the epoch, which makes timeAgo report an age of many weeks; timegm
    // reads the fields as UTC.
    return in.fail() ? std::time_t(0) : timegm(&parts);
}

std::string profileName(FakeBackend &backend, int userId)
{
    const FakeUser *user = backend.findUserById(userId);
    if (!user)
        return "Someone";
    const auto name = user->profile.find("name");
    // The profile name is used only when it is a non-empty string; otherwise the user name is
    // used.
    return name != user->profile.end() && name->is_string() && !name->get<std::string>().empty()
        ? name->get<std::string>()
        : user->username;
}

std::string profilePhoto(FakeBackend &backend, int userId)
{
    const FakeUser *user = backend.findUserById(userId);
    if (!user)
        return "";
    const auto photo = user->profile.find("photo_url");
    return photo != user->profile.end() && photo->is_string() ? photo->get<std::string>() : std::string();
}

// Newest first: a line goes before the first older one.
void insertByDate(FakeJson &lines, FakeJson line)
{
    const std::string date = line["date"].get<std::string>();
    auto at = std::find_if(lines.begin(), lines.end(), [&date](const FakeJson &other) {
        const auto otherDate = other.find("date");
        // Lines without a string date count as older. The strict < places a new line after
        // existing lines of the same date, so inserting 09:00 into [10:00, 09:00] appends it.
        return otherDate == other.end() || !otherDate->is_string() || otherDate->get<std::string>() < date;
    });
    lines.insert(at, std::move(line));
}

} // namespace

namespace FakeActivity {

void record(FakeBackend &backend, int actorId, const FakePost &post, Kind kind, const std::string &date,
            const std::string &commentText, const std::string &gifUrl)
{
    const std::string title = "\"" + post.title + "\"";
    FakeUser *actor = backend.findUserById(actorId);
    // A missing actor skips only the actor's own line; the author's line can still be written.
    if (actor) {
        // "photo_url" tells the kind of the user's own line.
        std::string text;
        std::string kindName;
        switch (kind) {
        case Kind::Post:
            text = "You posted " + title;
            kindName = "post";
            break;
        case Kind::Comment:
            text = "You commented on " + title;
            kindName = "comment";
            break;
        case Kind::Hug:
            text = "You gave a hug to " + title;
            kindName = "hug";
            break;
        case Kind::Helpful:
            text = "You found " + title + " helpful";
            kindName = "helpful";
            break;
        }
        insertByDate(actor->activityByYou,
                     FakeJson{{"msgString", text}, {"photo_url", kindName}, {"dateDiff", ""}, {"gif_url", ""},
                              {"date", date}});
    }
    FakeUser *author = backend.findUserById(post.userId);
    // No conversation line is written for a post, for a missing author or for activity on one's
    // own post.
    if (!author || kind == Kind::Post || actorId == post.userId)
        return;
    const std::string who = profileName(backend, actorId);
    std::string text;
    switch (kind) {
    case Kind::Comment:
        // A comment from the assistant account reads as a reply and leaves out the comment text.
        if (actorId == FakeCommunity::assistantAccountId)
            text = who + " replied to your post " + title;
        else
            text = who + " commented on " + title
                + (commentText.empty() ? std::string() : ": \u201c" + commentText + "\u201d");
        break;
    case Kind::Hug:
        text = who + " sent you a hug on " + title;
        break;
    case Kind::Helpful:
        text = who + " found " + title + " helpful";
        break;
    case Kind::Post:
        break;
    }
    // Here "photo_url" holds the actor's photo, whereas in the actor's own line it holds the kind
    // name.
    insertByDate(author->activityInConversations,
                 FakeJson{{"msgString", text},
                          {"photo_url", profilePhoto(backend, actorId)},
                          {"dateDiff", ""},
                          {"gif_url", gifUrl},
                          {"date", date}});
}

FakeJson served(const FakeBackend &backend, const FakeJson &lines)
{
    FakeJson out = FakeJson::array();
    // Each line is copied by value, so the stored lines keep their date and their unrewritten GIF
    // path.
    for (FakeJson line : lines) {
        const auto gif = line.find("gif_url");
        if (gif != line.end() && gif->is_string() && !gif->get<std::string>().empty())
            *gif = backend.mediaUrl(gif->get<std::string>());
        const auto date = line.find("date");
        if (date != line.end()) {
            if (date->is_string())
                line["dateDiff"] = timeAgo(date->get<std::string>());
            // The date is removed even when it is not a string; in that case the stored dateDiff
            // is kept.
            line.erase("date");
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::string timeAgo(const std::string &date)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // A date in the future clamps to 0 seconds and reads "just now".
    const long long seconds = std::max<long long>(0, now - parseActivityTime(date));
    auto phrase = [](long long n, const char *unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s") + " ago";
    };
    if (seconds < 60)
        return "just now";
    if (seconds < 3600)
        return phrase(seconds / 60, "minute");
    if (seconds < 86400)
        return phrase(seconds / 3600, "hour");
    if (seconds < 7 * 86400)
        return phrase(seconds / 86400, "day");
    // Ages of a week or more use whole weeks: 1,300,000 seconds / 604,800 gives 2, so the result
    // is "2 weeks ago".
    return phrase(seconds / (7 * 86400), "week");
}

} // namespace FakeActivity
