/*
 * Serves three common-issue endpoints: the issue list, a view counter, and saving an issue or a
 * post into a user's saved list. Each handler holds the backend's data mutex for its whole run and
 * checks the caller's authorization before reading or changing anything. Saved entries are JSON
 * objects in FakeUser::savedItems, and isSavedBy ties the list and the save route together: the
 * list's "isSelected" flag and the save route's duplicate check both scan that list.
 * registerCommonIssueRoutes binds each handler to a path and captures the backend by pointer, so
 * the backend has to stay alive as long as the routes can be called.
 */
#include "FakeAccounts.h"
#include "FakeCommunity.h"

#include <algorithm>

// Common issues: the list (searched, by "Latest" or "Top", with the user's
// saved state), recording a view, and saving a common issue or a community
// post into the user's saved list (removal and the saved list itself are
// profile routes).

using FakeAccounts::authorizedCall;
using FakeAccounts::authorizedUser;
using FakeAccounts::containsIgnoreCase;
using FakeAccounts::parseInt;
using FakeAccounts::sendBadRequest;
using FakeAccounts::sendUnauthorized;

namespace {

// Linear scan of the user's saved entries; an entry without the key reads as 0, so it matches only
// an id of 0.
bool isSavedBy(const FakeUser &user, const char *key, int id)
{
    for (const auto &item : user.savedItems)
        if (item.value(key, 0) == id)
            return true;
    return false;
}

// Returns the whole filtered, sorted list as a single page; paging values in meta are derived from
// the result, not from the request.
void listCommonIssues(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    if (!authorizedUser(backend, request))
        return sendUnauthorized(response);
    // parseInt yields nothing for a value it rejects, so a malformed UserId is treated the same as
    // a missing one.
    const auto userId = request.has_param("UserId") ? parseInt(request.get_param_value("UserId")) : std::nullopt;
    if (!userId)
        return sendBadRequest(response, "UserId is required");
    // An unknown UserId still gets the list, and every "isSelected" is then false because user is
    // null.
    const FakeUser *user = backend.findUserById(*userId);
    const std::string search = request.has_param("searchby") ? request.get_param_value("searchby") : std::string();
    const std::string sortby = request.has_param("sortby") ? request.get_param_value("sortby") : std::string();

    std::vector<const FakeCommonIssue *> issues;
    for (const auto &issue : backend.community().commonIssues)
        if (containsIgnoreCase(issue.title, search) || containsIgnoreCase(issue.description, search))
            issues.push_back(&issue);
    // "Latest": newest first; anything else: most viewed first.
    std::stable_sort(issues.begin(), issues.end(), [&sortby](const FakeCommonIssue *a, const FakeCommonIssue *b) {
        // The sort is stable, so ties keep the order of commonIssues: view counts 5, 9, 5 sort as
        // 9 followed by the two 5s in their stored order.
        return sortby == "Latest" ? a->createdDate > b->createdDate : a->viewCount > b->viewCount;
    });

    FakeJson list = FakeJson::array();
    for (const FakeCommonIssue *issue : issues)
        list.push_back(FakeJson{{"commonissues_id", issue->id},
                                {"commonissuestitle", issue->title},
                                {"commonissuesdescription", issue->description},
                                {"created_date", issue->createdDate},
                                {"created_by", issue->createdBy},
                                {"viewCount", issue->viewCount},
                                {"isSelected", user && isSavedBy(*user, "commonissues_id", issue->id)}});
    // total and per_page are both the list size and current_page is 1, which describes the whole
    // result as one page.
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["total"] = list.size();
    meta["search"] = search;
    meta["per_page"] = list.size();
    meta["current_page"] = 1;
    FakeBackend::sendJson(response, FakeJson{{"listcommonissues", list}, {"meta", meta}});
}

// Each call adds one view and answers with the updated issue, so repeated calls keep raising the
// count that "Top" sorting uses.
void addView(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const auto call = authorizedCall(backend, request, response);
    if (!call)
        return;
    const FakeJson *body = &call->body;
    const auto id = body->find("commonissues_id");
    // Only a JSON integer is accepted; a string such as "3" or a float is refused as missing.
    if (id == body->end() || !id->is_number_integer())
        return sendBadRequest(response, "commonissues_id is required");
    FakeCommonIssue *issue = backend.community().findCommonIssue(id->get<int>());
    // A missing issue is answered with status 0 in the envelope rather than an error response, and
    // nothing is counted.
    if (!issue) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Common issue not found")}});
        return;
    }
    ++issue->viewCount;
    FakeBackend::sendJson(response, FakeJson{{"commonissues",
                                              {{"commonissues_id", issue->id},
                                               {"commonissuestitle", issue->title},
                                               {"commonissuesdescription", issue->description},
                                               {"created_date", issue->createdDate},
                                               {"created_by", issue->createdBy},
                                               {"viewCount", issue->viewCount}}},
                                             {"meta", FakeBackend::envelope(1, "View added")}});
}

// Stores a copy of the item's text in the caller's savedItems, so later edits to the issue or post
// do not reach the saved entry.
void saveItem(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const auto call = authorizedCall(backend, request, response);
    if (!call)
        return;
    const FakeJson *body = &call->body;
    FakeUser *caller = call->caller;
    // Reads a body key as an integer, giving nothing when the key is absent or not a JSON integer.
    auto integer = [&body](const char *key) -> std::optional<int> {
        const auto it = body->find(key);
        if (it == body->end() || !it->is_number_integer())
            return std::nullopt;
        return it->get<int>();
    };
    const auto issueId = integer("commonissues_id");
    const auto userId = integer("user_id");
    const auto postId = integer("community_con_id");
    // All three ids must be present even though one of them is always 0; the 0 marks which kind of
    // item is not being saved.
    if (!issueId || !userId || !postId)
        return sendBadRequest(response, "commonissues_id, user_id and community_con_id are required");
    // The body's user_id must be the authenticated caller, so a user can only add to their own
    // list; otherwise the answer is HTTP 403.
    if (*userId != caller->userId) {
        FakeBackend::sendJson(response, FakeBackend::envelope(0, "You can only save into your own list"), 403);
        return;
    }
    // Exactly one id must be non-zero: issue 4 with post 0 saves the issue, while both 0 or both
    // non-zero are refused.
    if ((*issueId == 0) == (*postId == 0)) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Choose one item to save")}});
        return;
    }

    FakeCommunity &community = backend.community();
    std::string title, description, photo;
    // A common issue supplies title and description only, so its saved photo stays empty; a post
    // also supplies its picture.
    if (*issueId != 0) {
        const FakeCommonIssue *issue = community.findCommonIssue(*issueId);
        if (!issue) {
            FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Common issue not found")}});
            return;
        }
        title = issue->title;
        description = issue->description;
    } else {
        const FakePost *post = community.findPost(*postId);
        if (!post) {
            FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Post not found")}});
            return;
        }
        title = post->title;
        description = post->content;
        photo = post->picture;
    }
    // The duplicate check looks only at the key of the kind being saved, so the same issue or post
    // cannot be saved twice.
    if (*issueId != 0 ? isSavedBy(*caller, "commonissues_id", *issueId)
                      : isSavedBy(*caller, "community_con_id", *postId)) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Already saved")}});
        return;
    }
    // The entry keeps both ids, one of them 0, plus its own id taken from the backend's shared
    // counter.
    const FakeJson item{{"commonissuesSaveId", backend.nextId()},
                        {"commonissues_id", *issueId},
                        {"community_con_id", *postId},
                        {"user_id", caller->userId},
                        {"title", title},
                        {"description", description},
                        {"photo", photo}};
    // The stored entry keeps the photo; only the copy sent back drops it.
    caller->savedItems.push_back(item);
    FakeJson saved = item;
    saved.erase("photo");
    FakeBackend::sendJson(response,
                          FakeJson{{"commonissuesSave", saved}, {"meta", FakeBackend::envelope(1, "Saved successfully")}});
}

} // namespace

// Binds the three handlers; the list is served on a GET path and the two changes on POST paths.
void registerCommonIssueRoutes(FakeBackend &backend)
{
    using httplib::Request;
    using httplib::Response;
    FakeBackend *b = &backend;
    backend.get("/api/commonissues/getChatDetailFromChatId",
                [b](const Request &request, Response &response) { listCommonIssues(*b, request, response); });
    backend.post("/api/commonissues/addview",
                 [b](const Request &request, Response &response) { addView(*b, request, response); });
    backend.post("/api/commonissues/usermasterSave_addNew",
                 [b](const Request &request, Response &response) { saveItem(*b, request, response); });
}
