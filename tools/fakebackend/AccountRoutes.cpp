/*
 * Serves the fake backend's account endpoints. Each handler parses the request body as a JSON
 * object, reads its string fields through textField, holds the backend's data mutex for the rest
 * of the request while it reads or changes users, and answers with a JSON envelope. Sign-in and
 * token renewal both end by issuing a fresh session and calling sessionsChanged. Registration
 * appends a new user with a fresh session and a default profile. Both mail routes share one
 * handler that only answers and changes no data.
 */
#include "FakeAccounts.h"

// Sign-in, sign-up, token renewal and the two account mails.

using FakeAccounts::envelopeB;
using FakeAccounts::equalsIgnoreCase;
using FakeAccounts::findByLogin;
using FakeAccounts::issueSession;
using FakeAccounts::jsonObjectBody;
using FakeAccounts::refreshExpired;
using FakeAccounts::userRecord;
using FakeAccounts::utcTimestamp;

namespace {

// Gives the string under key, or an empty string when the key is missing or holds another type, so
// {"username": 5} reads as "" and callers treat wrong types like absent fields.
std::string textField(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Used when the body is not a JSON object; the mail routes answer the same case with envelopeB
// instead.
void sendInvalidRequest(httplib::Response &response)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, "Invalid request"), 400);
}

void verify(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendInvalidRequest(response);
    const std::string login = textField(*body, "username");
    const std::string password = textField(*body, "password");
    // Held until the reply is sent, so the lookup, the new session and the record in the reply all
    // come from one state.
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = findByLogin(backend, login);
    // An unknown login, an empty password and a wrong password all get the same 401, so the reply
    // does not say which was wrong; an empty password is refused even if the stored one is empty.
    if (!user || password.empty() || user->password != password) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Invalid username or password"), 401);
        return;
    }
    // The session is issued before userRecord is built, and sessionsChanged is called while the
    // lock is still held.
    issueSession(*user);
    backend.sessionsChanged();
    FakeBackend::sendJson(response,
                          FakeJson{{"user", userRecord(*user)}, {"meta", FakeBackend::envelope(1, "Login successfully")}});
}

void registerUser(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendInvalidRequest(response);
    const std::string username = textField(*body, "username");
    const std::string password = textField(*body, "password");
    const std::string email = textField(*body, "email");
    auto refuse = [&response](const std::string &message) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, message)}});
    };
    // Refusals here and below go through refuse, which passes no status, unlike the 400 for a body
    // that is not an object. The email test only looks for an '@', so "a@" passes.
    if (username.empty() || password.empty() || email.empty())
        return refuse("Username, email and password are required");
    if (email.find('@') == std::string::npos)
        return refuse("Please enter a valid email address");

    // The duplicate scan and the push_back run under one lock, so two registrations of the same
    // name cannot both pass the scan.
    std::lock_guard lock(backend.dataMutex());
    // Both comparisons ignore letter case; within one existing user the username is checked before
    // the email, and the first clashing user in the list decides the message.
    for (const auto &existing : backend.users()) {
        if (equalsIgnoreCase(existing.username, username))
            return refuse("Username already exists");
        if (equalsIgnoreCase(existing.email, email))
            return refuse("Email already exists");
    }
    FakeUser user;
    user.userId = backend.nextId();
    user.username = username;
    user.email = email;
    user.password = password;
    // New accounts always get type 1, an unverified email and two-step off, while user_type_name
    // is copied from the body as given, even when empty.
    user.userTypeId = 1;
    user.userTypeName = textField(*body, "user_type_name");
    user.emailVerified = false;
    user.twoStep = false;
    user.mobileNo = textField(*body, "mobileNo");
    const std::string country = textField(*body, "mobileCountryCode");
    // A missing or empty mobileCountryCode becomes "GB".
    user.mobileCountryCode = country.empty() ? "GB" : country;
    issueSession(user);
    const std::string now = utcTimestamp();
    // Both ids are derived from the user id: user 7 gets chat_room_id 907 and userdetails_id 307.
    user.profile = FakeJson{{"name", ""},
                            {"photo_url", ""},
                            {"created_date", now},
                            {"updated_date", now},
                            {"chat_room_id", 900 + user.userId},
                            {"userdetails_id", 300 + user.userId},
                            {"stage_id", 0},
                            {"stage_name", ""},
                            {"total_stars", 0},
                            {"total_hug", 0},
                            {"total_helpful", 0},
                            {"summary", ""},
                            {"types_of_symptoms", ""},
                            {"types_of_treatments", ""},
                            {"story", ""}};
    // The stored copy already holds the session issued above; the reply is built from the local
    // copy.
    backend.users().push_back(user);
    FakeBackend::sendJson(
        response,
        FakeJson{{"user", userRecord(user)},
                 {"meta", FakeBackend::envelope(1, "Registered successfully. Please confirm your email address")}});
}

void regenerateToken(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendInvalidRequest(response);
    const auto id = body->find("user_id");
    const std::string refreshToken = textField(*body, "refereshtoken");
    std::lock_guard lock(backend.dataMutex());
    // user_id must be a JSON integer; a string such as "7" finds no user and gets the 401.
    FakeUser *user = id != body->end() && id->is_number_integer() ? backend.findUserById(id->get<int>()) : nullptr;
    if (!user || refreshToken.empty() || user->refreshToken != refreshToken) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Invalid refresh token"), 401);
        return;
    }
    // Expiry is checked only after the token matches, so an expired wrong token still gets
    // "Invalid refresh token".
    if (refreshExpired(*user)) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "Refresh token has expired"), 401);
        return;
    }
    issueSession(*user);
    backend.sessionsChanged();
    FakeBackend::sendJson(response, FakeJson{{"user", userRecord(*user)},
                                             {"meta", FakeBackend::envelope(1, "Token regenerated successfully")}});
}

enum class Mail { PasswordReset, Confirmation };

// Sends nothing: it looks the address up and only answers with a message, all refusals with a
// 200-style meta rather than an error status.
void sendMail(FakeBackend &backend, Mail mail, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body) {
        FakeBackend::sendJson(response, envelopeB(0, "Invalid request"), 400);
        return;
    }
    auto answer = [&response](int code, const std::string &message) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(code, message)}});
    };
    const std::string address = textField(*body, "EmailID");
    if (address.empty())
        return answer(0, "Please enter your email address");
    std::lock_guard lock(backend.dataMutex());
    // EmailID goes through findByLogin, the same lookup sign-in uses for its username field.
    const FakeUser *user = findByLogin(backend, address);
    if (!user)
        return answer(0, "This email address is not registered with us");
    // A reset answers success for any found user; a confirmation is refused once the email is
    // verified.
    if (mail == Mail::PasswordReset)
        return answer(1, "A link to reset your password has been sent to " + user->email);
    if (user->emailVerified)
        return answer(0, "Your email address is already verified");
    answer(1, "A confirmation link has been sent to " + user->email);
}

} // namespace

void registerAccountRoutes(FakeBackend &backend)
{
    // Each route keeps this pointer, so the backend must outlive the routes it registers.
    FakeBackend *b = &backend;
    backend.post("/api/AdminProfile/verify",
                 [b](const httplib::Request &request, httplib::Response &response) { verify(*b, request, response); });
    backend.post("/api/register/newuser", [b](const httplib::Request &request, httplib::Response &response) {
        registerUser(*b, request, response);
    });
    backend.post("/api/AdminProfile/regeneratetoken", [b](const httplib::Request &request, httplib::Response &response) {
        regenerateToken(*b, request, response);
    });
    backend.post("/api/ConfirmEmail/sendmemailgorgotpwd",
                 [b](const httplib::Request &request, httplib::Response &response) {
                     sendMail(*b, Mail::PasswordReset, request, response);
                 });
    backend.post("/api/ConfirmEmail/sendmemail", [b](const httplib::Request &request, httplib::Response &response) {
        sendMail(*b, Mail::Confirmation, request, response);
    });
}
