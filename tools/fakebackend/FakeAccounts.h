#pragma once

// Account helpers shared by the account and profile routes and the seed: the
// session a sign-in issues, the user and profile records as the API sends
// them, and the envelope of key set B.

#include "FakeBackend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace FakeAccounts {

// UTC time now plus the offset, "yyyy-MM-ddTHH:mm:ss".
std::string utcTimestamp(std::int64_t offsetSeconds = 0);
// A fresh random token (hex text).
std::string newToken();
// A new access token, refresh token and refresh expiry (30 days from now).
void issueSession(FakeUser &user);
bool refreshExpired(const FakeUser &user);

// The "user" record of the sign-in, sign-up and renewal answers, tokens included.
FakeJson userRecord(const FakeUser &user);
// The "userprofile" record (29 keys) of the profile answers; no credentials.
FakeJson userProfile(const FakeUser &user);

// Envelope with the keys "message", "status", "code", "total", "searchby",
// "search", "per_page", "current_page", "filter".
FakeJson envelopeB(int code, const std::string &message);

// The usual refusals: 401 for a missing or invalid token, 400 with a message.
void sendUnauthorized(httplib::Response &response);
void sendBadRequest(httplib::Response &response, const std::string &message);

// The request body when it is a JSON object.
std::optional<FakeJson> jsonObjectBody(const httplib::Request &request);

// A request with a JSON object body from a signed-in caller; call with the
// data lock held. Without one of them the refusal (400 or 401) has been sent
// and nothing is given.
struct AuthorizedCall
{
    FakeJson body;
    FakeUser *caller = nullptr;
};
std::optional<AuthorizedCall> authorizedCall(FakeBackend &backend, const httplib::Request &request,
                                             httplib::Response &response);
// The user whose token the Authorization header carries; call with the data lock held.
FakeUser *authorizedUser(FakeBackend &backend, const httplib::Request &request);
// The user whose user name or e-mail (letter case ignored) is the text given;
// call with the data lock held.
FakeUser *findByLogin(FakeBackend &backend, const std::string &nameOrEmail);

bool equalsIgnoreCase(const std::string &a, const std::string &b);
bool containsIgnoreCase(const std::string &text, const std::string &part);
// A decimal integer, or nothing.
std::optional<int> parseInt(const std::string &text);

} // namespace FakeAccounts
