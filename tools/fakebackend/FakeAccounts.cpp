/*
 * Manages fake users' sessions, shapes their user and profile records as JSON, and supplies
 * request helpers that the routes share. issueSession fills a user's access token, refresh token
 * and refresh expiry from newToken and utcTimestamp, and refreshExpired compares that expiry with
 * the current time as text. authorizedCall first requires a JSON object body, then looks up the
 * caller by the raw Authorization header through the back end. When either check fails, it sends
 * the 400 or 401 itself. Case-insensitive matching and bounded integer parsing complete the
 * helpers.
 */
#include "FakeAccounts.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <random>

namespace FakeAccounts {

namespace {
// Thirty days in seconds: 30 * 24 * 60 * 60 = 2,592,000.
constexpr std::int64_t kRefreshLifetimeSeconds = 30LL * 24 * 60 * 60;

char lower(char c)
{
    // The cast to unsigned char comes first because std::tolower is undefined for negative values
    // other than EOF.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
} // namespace

std::string utcTimestamp(std::int64_t offsetSeconds)
{
    const auto now = std::chrono::system_clock::now();
    // The offset is added in whole seconds, so kRefreshLifetimeSeconds moves the time exactly 30
    // days ahead.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now) + offsetSeconds;
    std::tm parts{};
    // gmtime_r breaks the time down as UTC into a caller-owned struct, so concurrent calls do not
    // share a buffer.
    gmtime_r(&seconds, &parts);
    char text[32];
    // The format always yields 19 characters with no zone suffix, which fits the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

std::string newToken()
{
    // Each thread seeds its own generator once, so concurrent token requests never touch shared
    // generator state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string token;
    // The token has 40 hex digits, and each digit comes from the low 4 bits of a fresh 64-bit
    // draw.
    for (int i = 0; i < 40; ++i)
        token += digits[generator() % 16];
    return token;
}

void issueSession(FakeUser &user)
{
    // Overwrites all three session fields, replacing whatever token, refresh token and expiry the
    // user held before.
    user.token = newToken();
    user.refreshToken = newToken();
    user.refreshExpiry = utcTimestamp(kRefreshLifetimeSeconds);
}

// An empty expiry counts as expired, and an expiry equal to the current second also counts as
// expired.
bool refreshExpired(const FakeUser &user)
{
    // Both sides have the same fixed-width form, so text order is time order.
    return user.refreshExpiry.empty() || user.refreshExpiry <= utcTimestamp();
}

namespace {
FakeJson profileValue(const FakeUser &user, const char *key)
{
    const auto it = user.profile.find(key);
    // A missing key becomes JSON null, so each listed key is present in the record whatever the
    // profile holds.
    return it == user.profile.end() ? FakeJson(nullptr) : *it;
}
} // namespace

FakeJson userRecord(const FakeUser &user)
{
    // The password fields are always null; "type" repeats user_type_id, and created_by and
    // updated_by both repeat the user's own id.
    return FakeJson{
        {"user_id", user.userId},
        {"email", user.email},
        {"username", user.username},
        {"password", nullptr},
        {"cnf_password", nullptr},
        {"user_type_id", user.userTypeId},
        {"user_type_name", user.userTypeName},
        {"type", user.userTypeId},
        {"name", profileValue(user, "name")},
        {"photo_url", profileValue(user, "photo_url")},
        {"created_by", user.userId},
        {"created_date", profileValue(user, "created_date")},
        {"updated_date", profileValue(user, "updated_date")},
        {"updated_by", user.userId},
        {"deleted_date", nullptr},
        {"deleted_by", nullptr},
        {"chat_room_id", profileValue(user, "chat_room_id")},
        {"token", user.token},
        {"refereshtoken", user.refreshToken},
        {"refereshtokenExpiryTime", user.refreshExpiry},
        {"photo", nullptr},
        {"towstepverification", user.twoStep},
        {"emailVerification", user.emailVerified},
    };
}

FakeJson userProfile(const FakeUser &user)
{
    // "token" is fixed to null here, unlike userRecord, so profile answers carry no session token.
    return FakeJson{
        {"user_id", user.userId},
        {"email", user.email},
        {"username", user.username},
        {"password", nullptr},
        {"cnf_password", nullptr},
        {"user_type_id", user.userTypeId},
        {"user_type_name", user.userTypeName},
        {"type", user.userTypeId},
        {"name", profileValue(user, "name")},
        {"photo_url", profileValue(user, "photo_url")},
        {"created_date", profileValue(user, "created_date")},
        {"updated_date", profileValue(user, "updated_date")},
        {"updated_by", user.userId},
        {"deleted_date", nullptr},
        {"deleted_by", nullptr},
        {"token", nullptr},
        {"userdetails_id", profileValue(user, "userdetails_id")},
        {"stage_id", profileValue(user, "stage_id")},
        {"stage_name", profileValue(user, "stage_name")},
        {"total_stars", profileValue(user, "total_stars")},
        {"total_hug", profileValue(user, "total_hug")},
        {"total_helpful", profileValue(user, "total_helpful")},
        {"summary", profileValue(user, "summary")},
        {"types_of_symptoms", profileValue(user, "types_of_symptoms")},
        {"types_of_treatments", profileValue(user, "types_of_treatments")},
        {"story", profileValue(user, "story")},
        {"photo", nullptr},
        {"mobileNo", user.mobileNo},
        {"mobileCountryCode", user.mobileCountryCode},
    };
}

FakeJson envelopeB(int code, const std::string &message)
{
    // Only code 1 reads "Success", and any other code, such as 0 or 2, reads "Failed"; the paging
    // keys are always zero or null.
    return FakeJson{{"message", message}, {"status", code == 1 ? "Success" : "Failed"},
                    {"code", code},       {"total", 0},
                    {"searchby", 0},      {"search", nullptr},
                    {"per_page", 0},      {"current_page", 0},
                    {"filter", nullptr}};
}

void sendUnauthorized(httplib::Response &response)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, "Unauthorized: the token is missing or invalid"), 401);
}

void sendBadRequest(httplib::Response &response, const std::string &message)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, message), 400);
}

std::optional<FakeJson> jsonObjectBody(const httplib::Request &request)
{
    // Parsing with exceptions off turns malformed text into a discarded value instead of throwing.
    FakeJson body = FakeJson::parse(request.body, nullptr, false);
    // Well-formed JSON that is not an object, such as "[1,2]" or "42", is refused as well.
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    return body;
}

std::optional<AuthorizedCall> authorizedCall(FakeBackend &backend, const httplib::Request &request,
                                             httplib::Response &response)
{
    // The body is checked before the token, so a malformed body from a caller without a token gets
    // 400, not 401.
    const auto body = jsonObjectBody(request);
    if (!body) {
        sendBadRequest(response, "Invalid request");
        return std::nullopt;
    }
    FakeUser *caller = authorizedUser(backend, request);
    if (!caller) {
        sendUnauthorized(response);
        return std::nullopt;
    }
    return AuthorizedCall{*body, caller};
}

FakeUser *authorizedUser(FakeBackend &backend, const httplib::Request &request)
{
    if (!request.has_header("Authorization"))
        return nullptr;
    // The whole header value is passed to the lookup, with no prefix stripped.
    return backend.findUserByToken(request.get_header_value("Authorization"));
}

FakeUser *findByLogin(FakeBackend &backend, const std::string &nameOrEmail)
{
    // Empty text matches no one, even a user whose name or e-mail is empty.
    if (nameOrEmail.empty())
        return nullptr;
    // The first match in users() order wins, and the pointer returned points into the back end's
    // own container.
    for (auto &user : backend.users())
        if (equalsIgnoreCase(user.username, nameOrEmail) || equalsIgnoreCase(user.email, nameOrEmail))
            return &user;
    return nullptr;
}

bool equalsIgnoreCase(const std::string &a, const std::string &b)
{
    // The sizes are compared first, so the three-iterator std::equal never reads past the end of
    // b.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool containsIgnoreCase(const std::string &text, const std::string &part)
{
    // An empty part matches any text, including empty text.
    if (part.empty())
        return true;
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                [](char x, char y) { return lower(x) == lower(y); });
    return it != text.end();
}

std::optional<int> parseInt(const std::string &text)
{
    // At most 9 digits keeps the value below 1,000,000,000, so stoi cannot overflow a 32-bit int;
    // "007" gives 7, while "-5", "+5" and " 5" give nothing.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return std::stoi(text);
}

} // namespace FakeAccounts
