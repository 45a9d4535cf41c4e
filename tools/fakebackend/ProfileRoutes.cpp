/*
 * Serves the profile endpoints: reading any user's profile, editing the token's own profile and
 * uploading a picture for it, a fixed feature-switch block, removing saved items, and listing
 * saved items and community activity. Handlers share the backend's data mutex and look users up
 * with findUserById. Profile replies are built with userProfile. Uploaded bytes go into
 * community().pictures, the store PictureRoutes serves from, and the upload answer is streamed in
 * chunks. The three list routes run through listForUser, which picks the user's list through a
 * member pointer and filters it with searchAnswer.
 */
#include "FakeAccounts.h"
#include "FakeActivity.h"
#include "FakeCommunity.h"

#include <chrono>
#include <memory>
#include <thread>

// Profile read and edit, picture upload (the pictures are kept and served
// under /ProfilePic/; an upload leaves the profile as it is), the feature block, saved items and the community
// activity lists.

using FakeAccounts::authorizedUser;
using FakeAccounts::containsIgnoreCase;
using FakeAccounts::envelopeB;
using FakeAccounts::jsonObjectBody;
using FakeAccounts::parseInt;
using FakeAccounts::sendBadRequest;
using FakeAccounts::sendUnauthorized;
using FakeAccounts::userProfile;
using FakeAccounts::utcTimestamp;

namespace {

// The query's user_id, or nothing when it is absent or not a number.
std::optional<int> queryUserId(const httplib::Request &request)
{
    // parseInt is skipped entirely when the parameter is missing.
    return request.has_param("user_id") ? parseInt(request.get_param_value("user_id")) : std::nullopt;
}

void getUserDetail(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    // Only the token's presence is checked; the profile read is the one named by user_id, which
    // may be another user's.
    if (!authorizedUser(backend, request))
        return sendUnauthorized(response);
    const auto userId = queryUserId(request);
    if (!userId)
        return sendBadRequest(response, "user_id is required");
    // A well-formed id with no such user gets a normal answer with status 0, not an error status.
    const FakeUser *user = backend.findUserById(*userId);
    if (!user) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "User not found")}});
        return;
    }
    FakeBackend::sendJson(response,
                          FakeJson{{"userprofile", userProfile(*user)}, {"meta", FakeBackend::envelope(1, "Success")}});
}

void getFeatureBlock(httplib::Response &response)
{
    // These fixed values do not depend on the user or the stored data.
    const FakeJson data{{"towstepverification", false},
                        {"battery", true},
                        {"reading", true},
                        {"live", true},
                        {"heartRate", true},
                        {"spo2", true},
                        {"report", true},
                        {"readingSetting", true},
                        {"expert", true},
                        {"chat", true},
                        {"notes", true},
                        {"expertSetting", true},
                        {"community", true},
                        {"main", true},
                        {"communIssues", true},
                        {"exploreCommunity", true},
                        {"profile", true},
                        {"communitySetting", true},
                        {"deviceFilterType", true},
                        {"vendorString", "1155,22336"},
                        {"portString", "ttyACM0"},
                        {"gettingStarted", true}};
    FakeBackend::sendJson(response, FakeJson{{"data", data}, {"meta", envelopeB(1, "Success")}});
}

std::string extensionOf(const std::string &fileName)
{
    // The extension keeps its dot and at most five characters after it. "me.jpeg" gives ".jpeg",
    // since 7 - 2 = 5 is not over 6, while a name with no dot, or with a longer tail such as
    // "scan.backup" (11 - 4 = 7), gets ".png".
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || fileName.size() - dot > 6)
        return ".png";
    return fileName.substr(dot);
}

// The answer goes out chunked, in a few pieces with short pauses between them,
// as a slow upstream would send it.
void sendInPieces(httplib::Response &response, const FakeJson &body)
{
    // A shared pointer holds the text because httplib calls the provider after this function and
    // the handler have returned, so the lambda must own its copy.
    auto text = std::make_shared<std::string>(body.dump());
    response.status = 200;
    response.set_chunked_content_provider("application/json; charset=utf-8",
                                          [text](size_t, httplib::DataSink &sink) {
                                              constexpr size_t pieces = 4;
                                              // The piece size rounds up so that four pieces cover
                                              // the text: 10 bytes give pieces of 3, 3, 3 and 1. A
                                              // text of 2 bytes goes in two pieces, and an empty
                                              // text sends none.
                                              const size_t size = (text->size() + pieces - 1) / pieces;
                                              for (size_t offset = 0; offset < text->size(); offset += size) {
                                                  // The pause comes only between pieces, so four
                                                  // pieces add about 75 ms.
                                                  if (offset > 0)
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(25));
                                                  const size_t length = std::min(size, text->size() - offset);
                                                  // When a write fails, returning false stops the
                                                  // stream without calling done.
                                                  if (!sink.write(text->data() + offset, length))
                                                      return false;
                                              }
                                              sink.done();
                                              return true;
                                          });
}

void uploadImage(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // The lock also covers nextId and the picture store, which the picture route reads under the
    // same mutex.
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *caller = authorizedUser(backend, request);
    if (!caller)
        return sendUnauthorized(response);
    if (!request.is_multipart_form_data() || !request.has_file("UserID") || !request.has_file("file"))
        return sendBadRequest(response, "UserID and file are required");
    // UserID arrives as a multipart form field, read through the same file API as the upload, so
    // its content is the id's text.
    const auto userId = parseInt(request.get_file_value("UserID").content);
    FakeUser *user = userId ? backend.findUserById(*userId) : nullptr;
    if (!user)
        return sendBadRequest(response, "User not found");
    // An unknown id is a 400, while a known id of another user is a 403 whose body is the bare
    // envelope, not wrapped in meta.
    if (user->userId != caller->userId) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "You can only change your own picture"), 403);
        return;
    }
    const auto file = request.get_file_value("file");
    if (file.content.empty())
        return sendBadRequest(response, "The file is empty");
    // For user 7, next id 42 and the file name "me.jpg", the stored name is "user_7_42.jpg".
    const std::string photo =
        "user_" + std::to_string(user->userId) + "_" + std::to_string(backend.nextId()) + extensionOf(file.filename);
    backend.community().pictures[photo] = file.content;
    // The route stores pictures of every kind (a post's too): the answer names
    // the stored picture, and only a profile edit that sends that name makes
    // it the user's photo.
    FakeJson profile = userProfile(*user);
    profile["photo_url"] = photo;
    // sendInPieces only installs the provider, so the chunks are written after this handler
    // returns and its lock is released.
    sendInPieces(response, FakeJson{{"userprofile", profile},
                                    {"meta", FakeBackend::envelope(1, "Profile picture uploaded successfully")}});
}

void editUserProfile(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    // The body is parsed before the lock, so a body that is not a JSON object never reaches the
    // user lookup.
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendBadRequest(response, "Invalid request");
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *caller = authorizedUser(backend, request);
    if (!caller)
        return sendUnauthorized(response);
    const auto id = body->find("user_id");
    if (id == body->end() || !id->is_number_integer())
        return sendBadRequest(response, "user_id is required");
    // Here the id comes from the body, unlike the read route, and it must still match the token
    // below.
    FakeUser *user = backend.findUserById(id->get<int>());
    if (!user) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "User not found")}});
        return;
    }
    if (user->userId != caller->userId) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "You can only edit your own profile"), 403);
        return;
    }
    // Every text field is checked before anything is written, so a request with one bad field
    // leaves the user unchanged; null passes the check.
    static const char *const textKeys[] = {"name", "photo_url", "stage_name", "summary", "types_of_symptoms",
                                           "types_of_treatments", "story", "mobileNo", "mobileCountryCode",
                                           "updated_date"};
    for (const char *key : textKeys) {
        const auto it = body->find(key);
        if (it != body->end() && !it->is_null() && !it->is_string())
            return sendBadRequest(response, std::string("The value of ") + key + " must be text");
    }
    const auto stage = body->find("stage_id");
    if (stage != body->end() && !stage->is_null() && !stage->is_number_integer())
        return sendBadRequest(response, "The value of stage_id must be a number");

    // Gives the key's text, or an empty string when the key is missing, null or not text.
    auto text = [&body](const char *key) {
        const auto it = body->find(key);
        return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // These seven fields are always overwritten: a key left out of the body, or sent as null,
    // clears the stored value to an empty string, so an edit must send every field it wants kept.
    for (const char *key : {"name", "photo_url", "stage_name", "summary", "types_of_symptoms", "types_of_treatments",
                            "story"})
        user->profile[key] = text(key);
    // The phone fields are replaced only by non-empty text, so leaving them out or sending ""
    // keeps the stored number.
    if (!text("mobileNo").empty())
        user->mobileNo = text("mobileNo");
    if (!text("mobileCountryCode").empty())
        user->mobileCountryCode = text("mobileCountryCode");
    // A null or missing stage_id leaves the stored stage as it is.
    if (stage != body->end() && stage->is_number_integer())
        user->profile["stage_id"] = *stage;
    // The server's own time is stored; the body's updated_date is only type-checked.
    user->profile["updated_date"] = utcTimestamp();
    FakeBackend::sendJson(response, FakeJson{{"userprofile", userProfile(*user)},
                                             {"meta", FakeBackend::envelope(1, "Profile updated successfully")}});
}

// Picks which saved-item field the body's commonissuesSaveId is compared with.
enum class RemoveBy { SavedItemId, CommonIssueId };

void removeSaved(FakeBackend &backend, RemoveBy by, const httplib::Request &request, httplib::Response &response)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return sendBadRequest(response, "Invalid request");
    std::lock_guard lock(backend.dataMutex());
    if (!authorizedUser(backend, request))
        return sendUnauthorized(response);
    // Both routes read the id from commonissuesSaveId; only the item field it is matched against
    // differs.
    const auto id = body->find("commonissuesSaveId");
    const auto userId = body->find("user_id");
    if (id == body->end() || !id->is_number_integer() || userId == body->end() || !userId->is_number_integer())
        return sendBadRequest(response, "commonissuesSaveId and user_id are required");
    // The body's user_id picks whose saved list changes; the token is only checked for being
    // signed in.
    FakeUser *user = backend.findUserById(userId->get<int>());
    const char *key = by == RemoveBy::SavedItemId ? "commonissuesSaveId" : "commonissues_id";
    if (user) {
        auto &items = user->savedItems;
        for (auto it = items.begin(); it != items.end(); ++it) {
            // In CommonIssueId mode an id of 0 matches nothing. In both modes only the first
            // matching item is removed.
            if ((*it)[key] == *id && (by == RemoveBy::SavedItemId || id->get<int>() != 0)) {
                const FakeJson removed = *it;
                // The item is copied before erase, because erase invalidates the iterator. The
                // function then returns at once, so the loop never advances that iterator.
                items.erase(it);
                FakeBackend::sendJson(response, FakeJson{{"commonissuesSave", removed},
                                                         {"meta", FakeBackend::envelope(1, "Removed from saved")}});
                return;
            }
        }
    }
    // An unknown user and an id with no match give the same status-0 answer.
    FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Saved item not found")}});
}

// The entries of a list whose text under the key contains the search text
// (letter case ignored), with the envelope echoing the search.
FakeJson searchAnswer(const char *listKey, const FakeJson &entries, const char *textKey, const std::string &search)
{
    // Entries without the key, or whose value is not text, are never included.
    FakeJson matching = FakeJson::array();
    for (const auto &entry : entries) {
        const auto text = entry.find(textKey);
        if (text != entry.end() && text->is_string() && containsIgnoreCase(text->get<std::string>(), search))
            matching.push_back(entry);
    }
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["total"] = matching.size();
    meta["search"] = search;
    // All matches go out as a single page: per_page equals total and current_page is 1.
    meta["per_page"] = matching.size();
    meta["current_page"] = 1;
    return FakeJson{{listKey, matching}, {"meta", meta}};
}

using ListOf = FakeJson FakeUser::*;

// `dated`: lines of activity, whose ages are written as they are served.
void listForUser(FakeBackend &backend, const char *listKey, ListOf list, const char *textKey, bool dated,
                 const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    if (!authorizedUser(backend, request))
        return sendUnauthorized(response);
    const auto userId = queryUserId(request);
    if (!userId)
        return sendBadRequest(response, "user_id is required");
    const FakeUser *user = backend.findUserById(*userId);
    if (!user) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "User not found")}});
        return;
    }
    // The query key here is Search with a capital S, unlike searchBy in the note routes.
    const std::string search = request.has_param("Search") ? request.get_param_value("Search") : std::string();
    // user->*list reads the member passed in, such as &FakeUser::savedItems; dated lists pass
    // through FakeActivity::served first and are searched afterwards.
    FakeBackend::sendJson(response, searchAnswer(listKey, dated ? FakeActivity::served(backend, user->*list)
                                                              : user->*list,
                                                 textKey, search));
}

} // namespace

void registerProfileRoutes(FakeBackend &backend)
{
    using httplib::Request;
    using httplib::Response;
    // Handlers capture a pointer to the backend, which must outlive every registered route.
    FakeBackend *b = &backend;
    backend.get("/api/UserProfile/getuserdetail_byuserid",
                [b](const Request &request, Response &response) { getUserDetail(*b, request, response); });
    // This is the one route in this file with no token check.
    backend.get("/api/BlockUnblock/blockunblocklist", [](const Request &, Response &response) { getFeatureBlock(response); });
    backend.post("/api/UserProfile/uploadimage",
                 [b](const Request &request, Response &response) { uploadImage(*b, request, response); });
    backend.post("/api/UserProfile/editUserProfile",
                 [b](const Request &request, Response &response) { editUserProfile(*b, request, response); });
    // Both removal routes share removeSaved and differ only in the RemoveBy value.
    backend.post("/api/commonissues/usermasterSave_delete", [b](const Request &request, Response &response) {
        removeSaved(*b, RemoveBy::SavedItemId, request, response);
    });
    backend.post("/api/commonissues/usermasterSave_deleteFromCommonissue",
                 [b](const Request &request, Response &response) {
                     removeSaved(*b, RemoveBy::CommonIssueId, request, response);
                 });
    // Saved items are searched by title; the two activity lists are searched by msgString, with
    // dated set.
    backend.get("/api/commonissues/usermasterSave_List", [b](const Request &request, Response &response) {
        listForUser(*b, "data", &FakeUser::savedItems, "title", false, request, response);
    });
    backend.get("/api/ExploreCommunity/ProfileActivictyByYouwithgif", [b](const Request &request, Response &response) {
        listForUser(*b, "msglst", &FakeUser::activityByYou, "msgString", true, request, response);
    });
    backend.get("/api/ExploreCommunity/ProfileActivictyInYourConversationwithgif",
                [b](const Request &request, Response &response) {
                    listForUser(*b, "msglst", &FakeUser::activityInConversations, "msgString", true, request,
                                response);
                });
}
