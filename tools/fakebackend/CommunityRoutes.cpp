/*
 * Serves the community routes against the backend's FakeCommunity store and each user's profile
 * and saved items. Every handler holds the data mutex for its whole run and authenticates first:
 * query-string routes use authorizedUser, and JSON-body routes use authorizedCall, which answers
 * the refusal itself. Most handlers then require the user id named in the request to be the
 * caller. Records turns stored posts, comments and notifications into response JSON, working out
 * hug and helpful counts from the mark sets on each call instead of storing them. Hugs and helpful
 * marks on posts and on comments all go through mark, driven by a MarkRules table; notify and
 * FakeActivity::record run as side effects of comments and marks. registerCommunityRoutes binds
 * every path under one root.
 */
#include "FakeAccounts.h"
#include "FakeActivity.h"
#include "FakeCommunity.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <ctime>
#include <iomanip>
#include <sstream>

// The community feed under /api/ExploreCommunity/: the feed and a topic's
// pages, one post with its comments, posting, editing, deleting, comments,
// hug and helpful marks on posts and comments, the topics and the
// notifications. (The pictures under /ProfilePic/ are ReportRoutes.cpp's.)
//
// Paging: "from" is the page number (from 1) and "to" the page size. A post
// or a comment is written only in the caller's own name; the client writes
// the assistant's replies, so a comment may also carry the assistant's
// account.

using FakeAccounts::authorizedCall;
using FakeAccounts::authorizedUser;
using FakeAccounts::containsIgnoreCase;
using FakeAccounts::envelopeB;
using FakeAccounts::parseInt;
using FakeAccounts::sendBadRequest;
using FakeAccounts::sendUnauthorized;
using FakeAccounts::utcTimestamp;

namespace {

// Sends the bare envelope with HTTP 403, not wrapped in "meta" as the other refusals in this file
// are.
void sendForbidden(httplib::Response &response, const std::string &message)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, message), 403);
}

// An absent key and an empty value both come back as an empty string, so callers cannot tell them
// apart.
std::string param(const httplib::Request &request, const char *key)
{
    return request.has_param(key) ? request.get_param_value(key) : std::string();
}

// Gives nothing both when the key is absent and when parseInt rejects its value.
std::optional<int> intParam(const httplib::Request &request, const char *key)
{
    return request.has_param(key) ? parseInt(request.get_param_value(key)) : std::nullopt;
}

// Accepts only JSON integers: 3.0 and "3" both read as missing.
std::optional<int> intField(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int>();
}

// Accepts any JSON string, including an empty one; null or any other type reads as missing.
std::optional<std::string> optionalTextField(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// True only for a JSON boolean true; 1 or "true" count as false.
bool flag(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

// Returns the stored profile value as it is, which may be of any JSON type, or "" when there is no
// user or no such key.
FakeJson profileText(const FakeUser *user, const char *key)
{
    if (!user)
        return "";
    const auto it = user->profile.find(key);
    return it == user->profile.end() ? FakeJson("") : *it;
}



// The listing's records; call with the data lock held.
class Records
{
public:
    // Keeps references to the backend and its community, so a Records must not outlive them and is
    // only meant to live within one locked handler.
    Records(FakeBackend &backend)
        : m_backend(backend)
        , m_community(backend.community())
    {
    }

    // Looks up author and topic on every call; a missing author yields empty profile fields and a
    // missing topic an empty tag_name. The counts are the number of users holding each mark on
    // this post.
    FakeJson post(const FakePost &post, int rowNum) const
    {
        const FakeUser *author = m_backend.findUserById(post.userId);
        const FakeTopic *topic = m_community.findTopic(post.tagId);
        FakeJson record{{"community_con_uid", post.uid},
                        {"helpful", count(m_community.postHelpful, post.id)},
                        {"hug", count(m_community.postHugs, post.id)},
                        {"is_admin", author && author->userTypeId == 6},
                        {"stage_name", profileText(author, "stage_name")},
                        {"photo_url", profileText(author, "photo_url")},
                        {"name", profileText(author, "name")},
                        {"rowNum", rowNum},
                        {"community_con_id", post.id},
                        {"user_id", post.userId},
                        {"community_con_date", post.date},
                        {"community_con_title", post.title},
                        {"community_con_img_post", post.picture},
                        {"community_con_content", post.content},
                        {"tag_id", post.tagId},
                        {"tag_name", topic ? topic->name : ""},
                        {"countComment", m_community.commentCount(post.id)}};
        return record;
    }

    // The plain feed form, used when no viewer's marks are wanted; "photo" is always null here.
    FakeJson feedPost(const FakePost &post, int rowNum) const
    {
        FakeJson record = this->post(post, rowNum);
        record["photo"] = nullptr;
        return record;
    }

    // A post with the viewer's marks and saved-item id.
    FakeJson viewerPost(const FakePost &post, int rowNum, const FakeUser &viewer) const
    {
        FakeJson record = this->post(post, rowNum);
        // Each flag is 1 when the viewer's (post, user) pair is in that mark set, otherwise 0.
        record["isHelpSelected"] = m_community.postHelpful.count({post.id, viewer.userId}) ? 1 : 0;
        record["isHugSelected"] = m_community.postHugs.count({post.id, viewer.userId}) ? 1 : 0;
        int saveId = 0;
        // Every saved entry is checked, so if several match, the last one's save id wins; 0 means
        // the viewer has not saved this post.
        for (const auto &item : viewer.savedItems)
            if (item.value("community_con_id", 0) == post.id)
                saveId = item.value("commonissuesSaveId", 0);
        record["commonissuesSaveId"] = saveId;
        return record;
    }

    // "type" is "gif" whenever a GIF is attached, even when the comment also has text.
    // community_con_uid is empty if the post is gone.
    FakeJson comment(const FakeComment &comment, const FakeUser &viewer) const
    {
        const FakeUser *author = m_backend.findUserById(comment.userId);
        const FakePost *post = m_community.findPost(comment.postId);
        return FakeJson{{"community_con_id", comment.postId},
                        {"conversation_comments_id", comment.id},
                        {"comment_date", comment.date},
                        {"community_con_uid", post ? post->uid : ""},
                        {"comment_content", comment.content},
                        {"gif_url", m_backend.mediaUrl(comment.gifUrl)},
                        {"user_id", comment.userId},
                        {"username", author ? author->username : ""},
                        {"photo_url", profileText(author, "photo_url")},
                        {"stage_name", profileText(author, "stage_name")},
                        {"type", comment.gifUrl.empty() ? "text" : "gif"},
                        {"hugCount", count(m_community.commentHugs, comment.id)},
                        {"helpfulCount", count(m_community.commentHelpful, comment.id)},
                        {"isHelpSelected", m_community.commentHelpful.count({comment.id, viewer.userId}) ? 1 : 0},
                        {"isHugSelected", m_community.commentHugs.count({comment.id, viewer.userId}) ? 1 : 0}};
    }

    // Scans all comments and keeps this post's in storage order; addComment appends, so that is
    // the order in which they were added.
    FakeJson comments(int postId, const FakeUser &viewer) const
    {
        FakeJson list = FakeJson::array();
        for (const FakeComment &entry : m_community.comments)
            if (entry.postId == postId)
                list.push_back(comment(entry, viewer));
        return list;
    }

    // Builds the readable line by kind, checking commented first, then hug, then helpful. A
    // missing sender gives an empty name and a missing post an empty title.
    FakeJson notification(const FakeNotification &line) const
    {
        const FakeUser *sender = m_backend.findUserById(line.fromUserId);
        const FakePost *post = m_community.findPost(line.postId);
        const FakeTopic *topic = post ? m_community.findTopic(post->tagId) : nullptr;
        const std::string who = profileText(sender, "name").get<std::string>();
        const std::string title = post ? post->title : std::string();
        std::string text;
        if (line.commented)
            text = who + " commented \u201c" + line.commentText + "\u201d on \u201c" + title + "\u201d";
        else if (line.hug)
            text = who + " sent you a hug for \u201c" + title + "\u201d";
        else
            text = who + " found \u201c" + title + "\u201d helpful";
        return FakeJson{{"name", who},
                        {"photo_url", profileText(sender, "photo_url")},
                        {"is_activity_hug", line.hug},
                        {"is_activity_helpful", line.helpful},
                        {"is_activity_commented", line.commented},
                        {"activity_id", line.id},
                        {"community_con_title", text},
                        {"photo", post ? post->picture : ""},
                        {"tag_name", topic ? topic->name : ""},
                        {"user_id", line.fromUserId},
                        {"community_con_id", line.postId},
                        {"timeago", FakeActivity::timeAgo(line.date)},
                        {"gif_url", m_backend.mediaUrl(line.gifUrl)}};
    }

    // Shapes one activity row for a response only; nothing is stored here. The caller supplies the
    // activity id, usually by taking the next value of nextActivityId.
    FakeJson activity(int activityId, const FakePost &post, int userId, bool hug, bool helpful, bool commented,
                      int commentId, const std::string &date, const std::string &content, const std::string &gif) const
    {
        return FakeJson{{"activity_id", activityId},
                        {"community_con_uid", post.uid},
                        {"user_id", userId},
                        {"is_activity_date", true},
                        {"is_activity_view", false},
                        {"is_activity_hug", hug},
                        {"is_activity_helpful", helpful},
                        {"is_activity_commented", commented},
                        {"conversation_comments_id", commentId},
                        {"created_date", date},
                        {"created_by", userId},
                        {"updated_date", nullptr},
                        {"updated_by", nullptr},
                        {"deleted_date", nullptr},
                        {"deleted_by", nullptr},
                        {"comment_content", content},
                        {"gif_url", m_backend.mediaUrl(gif)}};
    }

    // The same row shape for a mark on a comment; the comment's text is echoed back.
    FakeJson commentActivity(int activityId, const FakeComment &comment, int userId, bool hug, bool helpful,
                             const std::string &date) const
    {
        return FakeJson{{"conversationcomments_activity_id", activityId},
                        {"conversation_comments_id", comment.id},
                        {"user_id", userId},
                        {"is_activity_hug", hug},
                        {"is_activity_helpful", helpful},
                        {"created_date", date},
                        {"created_by", userId},
                        {"updated_date", nullptr},
                        {"updated_by", nullptr},
                        {"deleted_date", nullptr},
                        {"deleted_by", nullptr},
                        {"comment_content", comment.content}};
    }

private:
    // Mark sets hold (item id, user id) pairs, so this counts distinct users per item by scanning
    // the whole set.
    static int count(const std::set<std::pair<int, int>> &marks, int id)
    {
        return int(std::count_if(marks.begin(), marks.end(), [id](const auto &mark) { return mark.first == id; }));
    }

    FakeBackend &m_backend;
    FakeCommunity &m_community;
};

// Echoes the requested page and size with the total number of matches, which can differ from the
// number of records on the page.
FakeJson pageMeta(std::size_t total, const std::string &search, int page, int size)
{
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["total"] = total;
    meta["search"] = search;
    meta["per_page"] = size;
    meta["current_page"] = page;
    return meta;
}

// Notifications go to the post's author. None is made when the actor is the author or the
// assistant account, so self-marks and assistant replies stay silent.
void notify(FakeCommunity &community, const FakePost &post, int from, bool hug, bool helpful, bool commented,
            const std::string &text, const std::string &gif)
{
    if (from == post.userId || from == FakeCommunity::assistantAccountId)
        return;
    FakeNotification line;
    // Ids come from the community's own counter, separate from post, comment and activity ids.
    line.id = community.nextNotificationId++;
    line.userId = post.userId;
    line.fromUserId = from;
    line.postId = post.id;
    line.hug = hug;
    line.helpful = helpful;
    line.commented = commented;
    line.commentText = text;
    line.gifUrl = gif;
    line.date = utcTimestamp();
    community.notifications.push_back(line);
}

// GET get_explore_community_list: the feed (no topic) or a topic's page.
void listPosts(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *caller = authorizedUser(backend, request);
    if (!caller)
        return sendUnauthorized(response);
    // "from" is the page number and "to" the page size; both must parse and be at least 1.
    const auto page = intParam(request, "from");
    const auto size = intParam(request, "to");
    if (!page || !size || *page < 1 || *size < 1)
        return sendBadRequest(response, "from and to must be whole numbers from 1");
    const std::string search = param(request, "search");
    const std::string topicName = param(request, "Tagname");
    FakeCommunity &community = backend.community();
    const FakeTopic *topic = nullptr;
    const FakeUser *viewer = nullptr;
    // A topic page also requires user_id to be the caller, and its records then carry the caller's
    // marks and save id; the plain feed does not.
    if (!topicName.empty()) {
        const auto userId = intParam(request, "user_id");
        if (!userId)
            return sendBadRequest(response, "user_id is required");
        if (*userId != caller->userId)
            return sendForbidden(response, "user_id does not match the signed-in user");
        viewer = caller;
        topic = community.findTopicByName(topicName);
        if (!topic) {
            FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Topic not found")}});
            return;
        }
    }
    std::vector<const FakePost *> matching;
    // Walking backwards lists the most recently added posts first; the topic filter is applied
    // before the search.
    for (auto it = community.posts.rbegin(); it != community.posts.rend(); ++it) {
        if (topic && it->tagId != topic->id)
            continue;
        if (containsIgnoreCase(it->title, search) || containsIgnoreCase(it->content, search))
            matching.push_back(&*it);
    }
    const Records records(backend);
    FakeJson list = FakeJson::array();
    // The product is taken in size_t: page 2 with size 10 gives first = 10, so indices 10 to 19
    // are sent with rowNum 11 to 20, and a page past the end comes back empty.
    const std::size_t first = std::size_t(*page - 1) * std::size_t(*size);
    for (std::size_t i = first; i < matching.size() && i < first + std::size_t(*size); ++i)
        list.push_back(viewer ? records.viewerPost(*matching[i], int(i) + 1, *viewer)
                              : records.feedPost(*matching[i], int(i) + 1));
    FakeBackend::sendJson(response,
                          FakeJson{{"exploreCommunityList", list}, {"meta", pageMeta(matching.size(), search, *page, *size)}});
}

// GET explore_community_filter_poup_User_id: one post and its comments.
void viewPost(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *caller = authorizedUser(backend, request);
    if (!caller)
        return sendUnauthorized(response);
    const auto postId = intParam(request, "community_con_id");
    const auto userId = intParam(request, "user_id");
    if (!postId || !userId)
        return sendBadRequest(response, "community_con_id and user_id are required");
    if (*userId != caller->userId)
        return sendForbidden(response, "user_id does not match the signed-in user");
    const Records records(backend);
    FakeJson posts = FakeJson::array();
    FakeJson comments = FakeJson::array();
    if (const FakePost *post = backend.community().findPost(*postId)) {
        posts.push_back(records.viewerPost(*post, 1, *caller));
        comments = records.comments(post->id, *caller);
    }
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["filter"] = nullptr;
    FakeBackend::sendJson(response,
                          FakeJson{{"exploreCommunityList", posts}, {"view_commentOfComment", comments}, {"meta", meta}});
}

// POST show_commentOfComment: a post's comments, oldest first.
void listComments(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *caller = authorizedUser(backend, request);
    if (!caller)
        return sendUnauthorized(response);
    const auto postId = intParam(request, "community_con_id");
    const auto userId = intParam(request, "user_id");
    if (!postId || !userId)
        return sendBadRequest(response, "community_con_id and user_id are required");
    if (*userId != caller->userId)
        return sendForbidden(response, "user_id does not match the signed-in user");
    // Unlike viewPost, an unknown post is refused here before any comments are listed.
    if (!backend.community().findPost(*postId)) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Post not found")}});
        return;
    }
    const FakeJson comments = Records(backend).comments(*postId, *caller);
    FakeJson meta = FakeBackend::envelope(1, "Success");
    meta["total"] = comments.size();
    FakeBackend::sendJson(response, FakeJson{{"view_commentOfComment", comments}, {"meta", meta}});
}

// Adds a post in the caller's name under a topic named in the body. The uid chosen by the client
// must be unique and becomes the key that comments and marks use.
void addPost(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const auto call = authorizedCall(backend, request, response);
    if (!call)
        return;
    const FakeJson &body = call->body;
    const auto userId = intField(body, "user_id");
    const auto uid = optionalTextField(body, "community_con_uid");
    const auto title = optionalTextField(body, "community_con_title");
    const auto content = optionalTextField(body, "community_con_content");
    const auto picture = optionalTextField(body, "community_con_img_post");
    const auto date = optionalTextField(body, "community_con_date");
    // Every text field must be a string; title, content and picture may be empty, but the uid may
    // not.
    if (!userId || !uid || uid->empty() || !title || !content || !picture || !date)
        return sendBadRequest(response, "The post is incomplete");
    // created_by must also equal user_id; a missing created_by compares unequal and is refused
    // too.
    if (*userId != call->caller->userId || intField(body, "created_by") != userId)
        return sendForbidden(response, "You can only post in your own name");
    FakeCommunity &community = backend.community();
    const auto topicName = optionalTextField(body, "tag_name");
    const FakeTopic *topic = topicName ? community.findTopicByName(*topicName) : nullptr;
    if (!topic) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Please choose a topic")}});
        return;
    }
    // Posting again with the same uid is refused, so a resent request cannot duplicate a post.
    if (community.findPostByUid(*uid)) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "This post exists already")}});
        return;
    }
    FakePost post;
    post.id = community.nextPostId++;
    post.uid = *uid;
    post.userId = *userId;
    post.tagId = topic->id;
    post.title = *title;
    post.content = *content;
    post.picture = *picture;
    // Only the first 19 characters of the client's timestamp are kept, so fractional seconds and
    // zone suffixes are cut off.
    post.date = date->substr(0, 19);
    post.updatedDate = post.date;
    community.posts.push_back(post);
    // The activity is stamped with the server's time, not with the post's date from the client.
    FakeActivity::record(backend, post.userId, post, FakeActivity::Kind::Post, utcTimestamp());
    FakeBackend::sendJson(response, FakeJson{{"exploreCommunityList", FakeJson::array({Records(backend).feedPost(post, 1)})},
                                             {"meta", FakeBackend::envelope(1, "Conversation added successfully")}});
}

// POST editexplorecommunity and deleteexplorecommunity: only the author.
void changePost(FakeBackend &backend, bool remove, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const auto call = authorizedCall(backend, request, response);
    if (!call)
        return;
    const FakeJson &body = call->body;
    const auto postId = intField(body, "community_con_id");
    const auto userId = intField(body, remove ? "deleted_by" : "user_id");
    if (!postId || !userId)
        return sendBadRequest(response, "community_con_id and the user are required");
    if (*userId != call->caller->userId)
        return sendForbidden(response, "You can only change your own posts");
    FakeCommunity &community = backend.community();
    FakePost *post = community.findPost(*postId);
    if (!post) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(0, "Post not found")}});
        return;
    }
    if (post->userId != call->caller->userId) {
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(0, "You can only change your own posts")}});
        return;
    }
    const Records records(backend);
    if (remove) {
        // The answer is built before erasing because post points into community.posts and is no
        // longer valid after erase_if. The post's comments and notifications are removed along
        // with it.
        const FakeJson removed = records.viewerPost(*post, 1, *call->caller);
        const int id = post->id;
        std::erase_if(community.comments, [id](const FakeComment &comment) { return comment.postId == id; });
        std::erase_if(community.notifications, [id](const FakeNotification &line) { return line.postId == id; });
        std::erase_if(community.posts, [id](const FakePost &entry) { return entry.id == id; });
        FakeBackend::sendJson(response,
                              FakeJson{{"exploreCommunity", removed}, {"meta", envelopeB(1, "Conversation deleted")}});
        return;
    }
    // An edit needs both title and content; the date is optional, and updated_date falls back to
    // the server's time, cut to 19 characters.
    const auto title = optionalTextField(body, "community_con_title");
    const auto content = optionalTextField(body, "community_con_content");
    if (!title || !content)
        return sendBadRequest(response, "community_con_title and community_con_content are required");
    post->title = *title;
    post->content = *content;
    if (const auto date = optionalTextField(body, "community_con_date"))
        post->date = date->substr(0, 19);
    post->updatedDate = optionalTextField(body, "updated_date").value_or(utcTimestamp()).substr(0, 19);
    FakeBackend::sendJson(response, FakeJson{{"exploreCommunity", records.viewerPost(*post, 1, *call->caller)},
                                             {"meta", envelopeB(1, "Conversation updated")}});
}

// Adds a text or GIF comment found by post uid. The body's user_id may be the caller or the
// assistant account, since the client also writes the assistant's replies.
void addComment(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const auto call = authorizedCall(backend, request, response);
    if (!call)
        return;
    const FakeJson &body = call->body;
    const auto uid = optionalTextField(body, "community_con_uid");
    const auto userId = intField(body, "user_id");
    // is_activity_commented must be a JSON true; otherwise the request is refused as incomplete.
    if (!uid || !userId || !flag(body, "is_activity_commented"))
        return sendBadRequest(response, "community_con_uid, user_id and is_activity_commented are required");
    if (*userId != call->caller->userId && *userId != FakeCommunity::assistantAccountId)
        return sendForbidden(response, "You can only comment in your own name");
    FakeCommunity &community = backend.community();
    const FakePost *post = community.findPostByUid(*uid);
    if (!post) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "Post not found")}});
        return;
    }
    const std::string content = optionalTextField(body, "comment_content").value_or("");
    const std::string gif = optionalTextField(body, "gif_url").value_or("");
    // A comment needs text, a GIF, or both.
    if (content.empty() && gif.empty()) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, "The comment is empty")}});
        return;
    }
    FakeComment comment;
    comment.id = community.nextCommentId++;
    comment.postId = post->id;
    comment.userId = *userId;
    comment.content = content;
    comment.gifUrl = gif;
    // The client's created_date is used when present, otherwise the server's time; either one is
    // cut to 19 characters.
    comment.date = optionalTextField(body, "created_date").value_or(utcTimestamp()).substr(0, 19);
    community.comments.push_back(comment);
    // The notification, the recorded activity and the answer row happen after the comment is
    // stored. The answer row takes the next activity id.
    notify(community, *post, *userId, false, false, true, content, gif);
    FakeActivity::record(backend, *userId, *post, FakeActivity::Kind::Comment, utcTimestamp(), content, gif);
    const FakeJson row = Records(backend).activity(community.nextActivityId++, *post, *userId, false, false, true,
                                                   comment.id, comment.date, content, gif);
    FakeBackend::sendJson(response,
                          FakeJson{{"add_Hug_helpful_Comment", row}, {"meta", FakeBackend::envelope(1, "Comment added")}});
}

// A post or a comment that marks are given to.
struct MarkTarget
{
    // The post or comment id, as used in the mark sets.
    int id = 0;
    // The item's author, checked so that nobody hugs their own item.
    int author = 0;
    const FakePost *post = nullptr; // the post itself, for a post
};

// A post's author's profile counts the hugs and helpful marks the posts received.
void countReceived(FakeBackend &backend, const MarkTarget &target, bool hug, int change)
{
    FakeUser *author = target.post ? backend.findUserById(target.post->userId) : nullptr;
    const char *total = hug ? "total_hug" : "total_helpful";
    if (author && author->profile.contains(total) && author->profile[total].is_number_integer())
        author->profile[total] = std::max(0, author->profile[total].get<int>() + change);
}

// What tells the marks on posts and on comments apart.
struct MarkRules
{
    // Used in refusal texts and to choose the not-found message.
    const char *noun;     // "post", "comment"
    const char *idKey;    // the request's key naming the item
    // The key of the answer object, shared by the give and take-back routes.
    const char *answerKey;
    // Member pointers choosing which FakeCommunity set holds the hugs and which the helpful marks
    // for this kind of item.
    std::set<std::pair<int, int>> FakeCommunity::*hugs;
    std::set<std::pair<int, int>> FakeCommunity::*helpful;
    // Finds the target from the body, giving nothing when it does not exist.
    std::function<std::optional<MarkTarget>(FakeCommunity &, const FakeJson &body)> find;
    // Builds the answer row after the change; it may take the next activity id.
    std::function<FakeJson(const Records &, FakeCommunity &, const MarkTarget &, int userId, bool hug)> row;
};

// POST add_Hug_helpful_Comment and add_Hug_helpful_Sub_Comment give a mark
// (takeBackHug empty); remove_Hug, remove_Help, remove_hug_Sub_Comment and
// remove_helpful_Sub_Comment take one back.
void mark(FakeBackend &backend, const MarkRules &rules, std::optional<bool> takeBackHug,
          const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const auto call = authorizedCall(backend, request, response);
    if (!call)
        return;
    const FakeJson &body = call->body;
    const auto userId = intField(body, "user_id");
    // Only the presence of the id key is checked here; rules.find checks its type and whether the
    // item exists.
    if (!userId || body.find(rules.idKey) == body.end())
        return sendBadRequest(response, std::string(rules.idKey) + " and user_id are required");
    if (*userId != call->caller->userId)
        return sendForbidden(response, "You can only mark in your own name");
    FakeCommunity &community = backend.community();
    auto refuse = [&response](const std::string &message) {
        FakeBackend::sendJson(response, FakeJson{{"meta", FakeBackend::envelope(0, message)}});
    };
    const std::optional<MarkTarget> target = rules.find(community, body);
    if (!target)
        return refuse(std::string(rules.noun) == "post" ? "Post not found" : "Comment not found");
    // When taking back, the route fixes the kind (true hug, false helpful). When giving, exactly
    // one body flag must be true: hug true with helpful false gives a hug, and both false or both
    // true are refused.
    const bool hug = takeBackHug ? *takeBackHug : flag(body, "is_activity_hug");
    if (!takeBackHug && hug == flag(body, "is_activity_helpful"))
        return sendBadRequest(response, "Choose a hug or a helpful mark");
    auto &marks = community.*(hug ? rules.hugs : rules.helpful);
    const bool given = marks.count({target->id, *userId}) > 0;
    const std::string noun = rules.noun;
    if (!takeBackHug) {
        // Only hugs on one's own item are refused; marking one's own post or comment helpful is
        // allowed.
        if (hug && target->author == *userId)
            return refuse("You cannot hug your own " + noun + ".");
        if (given)
            return refuse(hug ? "You have hugged this " + noun + " already."
                              : "You have marked this " + noun + " helpful already.");
        marks.insert({target->id, *userId});
        // Notifications and activity exist only for posts. Comment marks only change the set and
        // the answer.
        if (target->post)
            notify(community, *target->post, *userId, hug, !hug, false, "", "");
        countReceived(backend, *target, hug, 1);
        // Marks on posts are the user's activity; marks on comments are not.
        if (target->post)
            FakeActivity::record(backend, *userId, *target->post,
                                 hug ? FakeActivity::Kind::Hug : FakeActivity::Kind::Helpful, utcTimestamp());
    } else {
        // Taking a mark back sends no notification and records no activity; it only removes the
        // pair and lowers the post author's total.
        if (!given)
            return refuse(hug ? "You have not hugged this " + noun + "." : "You have not marked this " + noun + " helpful.");
        marks.erase({target->id, *userId});
        countReceived(backend, *target, hug, -1);
    }
    const FakeJson row = rules.row(Records(backend), community, *target, *userId, hug);
    FakeBackend::sendJson(response, FakeJson{{rules.answerKey, row}, {"meta", FakeBackend::envelope(1, "Success")}});
}

// Built once on first use and shared by the three post routes. The post is found by uid, and its
// answer row is an activity row without a comment.
const MarkRules &postMarks()
{
    static const MarkRules rules{
        "post", "community_con_uid", "add_Hug_helpful_Comment", &FakeCommunity::postHugs, &FakeCommunity::postHelpful,
        [](FakeCommunity &community, const FakeJson &body) -> std::optional<MarkTarget> {
            const auto uid = optionalTextField(body, "community_con_uid");
            const FakePost *post = uid ? community.findPostByUid(*uid) : nullptr;
            if (!post)
                return std::nullopt;
            return MarkTarget{post->id, post->userId, post};
        },
        [](const Records &records, FakeCommunity &community, const MarkTarget &target, int userId, bool hug) {
            return records.activity(community.nextActivityId++, *target.post, userId, hug, !hug, false, 0,
                                    utcTimestamp(), "", "");
        }};
    return rules;
}

// Built once on first use and shared by the three comment routes. The comment is found by its
// integer id.
const MarkRules &commentMarks()
{
    static const MarkRules rules{
        "comment", "conversation_comments_id", "add_Hug_helpful_Sub_Comment", &FakeCommunity::commentHugs,
        &FakeCommunity::commentHelpful,
        [](FakeCommunity &community, const FakeJson &body) -> std::optional<MarkTarget> {
            const auto id = intField(body, "conversation_comments_id");
            const FakeComment *comment = id ? community.findComment(*id) : nullptr;
            if (!comment)
                return std::nullopt;
            return MarkTarget{comment->id, comment->userId, nullptr};
        },
        [](const Records &records, FakeCommunity &community, const MarkTarget &target, int userId, bool hug) {
            // The comment is looked up again by id; rules.find has just found it under the same
            // lock, so the lookup succeeds.
            return records.commentActivity(community.nextActivityId++, *community.findComment(target.id), userId, hug,
                                           !hug, utcTimestamp());
        }};
    return rules;
}

// Lists topics in stored order with only id and name.
void listTopics(FakeBackend &backend, const httplib::Request &request, httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    if (!authorizedUser(backend, request))
        return sendUnauthorized(response);
    FakeJson list = FakeJson::array();
    for (const FakeTopic &topic : backend.community().topics)
        list.push_back(FakeJson{{"tag_id", topic.id}, {"tag_name", topic.name}});
    FakeBackend::sendJson(response, FakeJson{{"tagList", list}, {"meta", FakeBackend::envelope(1, "Success")}});
}

enum class NotificationCall { List, Count, MarkSeen };

// Lists, counts or marks seen the caller's notifications, always for the caller, since user_id
// must match.
void notifications(FakeBackend &backend, NotificationCall what, const httplib::Request &request,
                   httplib::Response &response)
{
    std::lock_guard lock(backend.dataMutex());
    const FakeUser *caller = authorizedUser(backend, request);
    if (!caller)
        return sendUnauthorized(response);
    const auto userId = intParam(request, "user_id");
    if (!userId)
        return sendBadRequest(response, "user_id is required");
    if (*userId != caller->userId)
        return sendForbidden(response, "user_id does not match the signed-in user");
    FakeCommunity &community = backend.community();
    switch (what) {
    case NotificationCall::List: {
        const Records records(backend);
        FakeJson list = FakeJson::array();
        // Reverse order puts the newest notifications first.
        for (auto it = community.notifications.rbegin(); it != community.notifications.rend(); ++it)
            if (it->userId == *userId)
                list.push_back(records.notification(*it));
        FakeBackend::sendJson(response,
                              FakeJson{{"notificationExploreCommunity", list}, {"meta", FakeBackend::envelope(1, "Success")}});
        return;
    }
    case NotificationCall::Count: {
        const auto unseen = std::count_if(community.notifications.begin(), community.notifications.end(),
                                          [&](const FakeNotification &line) { return line.userId == *userId && !line.seen; });
        FakeBackend::sendJson(response, FakeJson{{"notificationCount", unseen}, {"meta", envelopeB(1, "Success")}});
        return;
    }
    // Marks every one of the caller's notifications as seen, even though it is served on a GET
    // path; after it, Count reports 0 until new ones arrive.
    case NotificationCall::MarkSeen:
        for (FakeNotification &line : community.notifications)
            if (line.userId == *userId)
                line.seen = true;
        FakeBackend::sendJson(response, FakeJson{{"meta", envelopeB(1, "Success")}});
        return;
    }
}

} // namespace

void registerCommunityRoutes(FakeBackend &backend)
{
    using httplib::Request;
    using httplib::Response;
    FakeBackend *b = &backend;
    const std::string root = "/api/ExploreCommunity/";
    backend.get(root + "get_explore_community_list",
                [b](const Request &request, Response &response) { listPosts(*b, request, response); });
    backend.get(root + "explore_community_filter_poup_User_id",
                [b](const Request &request, Response &response) { viewPost(*b, request, response); });
    backend.post(root + "show_commentOfComment",
                 [b](const Request &request, Response &response) { listComments(*b, request, response); });
    backend.post(root + "addexplorecommunity",
                 [b](const Request &request, Response &response) { addPost(*b, request, response); });
    backend.post(root + "editexplorecommunity",
                 [b](const Request &request, Response &response) { changePost(*b, false, request, response); });
    backend.post(root + "deleteexplorecommunity",
                 [b](const Request &request, Response &response) { changePost(*b, true, request, response); });
    backend.post(root + "add_Comment",
                 [b](const Request &request, Response &response) { addComment(*b, request, response); });
    // One row per mark route: the rules say post or comment, and takeBackHug says give (empty),
    // take back a hug (true) or take back a helpful mark (false).
    const struct
    {
        const char *path;
        const MarkRules &rules;
        std::optional<bool> takeBackHug;
    } marks[] = {{"add_Hug_helpful_Comment", postMarks(), std::nullopt},
                 {"remove_Hug", postMarks(), true},
                 {"remove_Help", postMarks(), false},
                 {"add_Hug_helpful_Sub_Comment", commentMarks(), std::nullopt},
                 {"remove_hug_Sub_Comment", commentMarks(), true},
                 {"remove_helpful_Sub_Comment", commentMarks(), false}};
    // rules is captured by reference to the static MarkRules returned by postMarks and
    // commentMarks, so it stays valid after marks goes out of scope; takeBackHug is copied into
    // each handler.
    for (const auto &route : marks)
        backend.post(root + route.path, [b, &rules = route.rules, takeBack = route.takeBackHug](const Request &request,
                                                                                              Response &response) {
            mark(*b, rules, takeBack, request, response);
        });
    backend.get(root + "getAllTag", [b](const Request &request, Response &response) { listTopics(*b, request, response); });
    backend.get(root + "getNotificationExploreCommunityWithCommentGif", [b](const Request &request, Response &response) {
        notifications(*b, NotificationCall::List, request, response);
    });
    backend.get(root + "getNotificationCountExploreCommunity", [b](const Request &request, Response &response) {
        notifications(*b, NotificationCall::Count, request, response);
    });
    backend.get(root + "setNotificationCountviewExploreCommunity", [b](const Request &request, Response &response) {
        notifications(*b, NotificationCall::MarkSeen, request, response);
    });
}
