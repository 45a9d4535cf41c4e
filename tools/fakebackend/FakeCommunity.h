#pragma once

// The community's data in the fake back end: topics, posts, comments, hug and
// helpful marks, notifications, uploaded pictures and common issues, all in
// memory. FakeBackend owns one; every access holds the back end's data lock.
// Seeded by seedCommunity() (FakeCommunitySeed.cpp).

#include "FakeBackend.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct FakeTopic
{
    int id = 0;
    std::string name;
};

struct FakePost
{
    int id = 0;
    std::string uid;        // the text id the client made when it posted
    int userId = 0;         // author
    int tagId = 0;
    std::string title;
    std::string content;
    std::string picture;    // name under ProfilePic/, empty for none
    std::string date;       // "yyyy-MM-ddTHH:mm:ss", UTC
    std::string updatedDate;
};

struct FakeComment
{
    int id = 0;
    int postId = 0;
    int userId = 0;
    std::string content; // empty for a GIF comment
    std::string gifUrl;  // empty for a text comment
    std::string date;
};

// One line of a user's bell menu: somebody hugged, marked helpful or
// commented on one of the user's posts.
struct FakeNotification
{
    int id = 0;
    int userId = 0;     // who is told
    int fromUserId = 0; // who did it
    int postId = 0;
    bool hug = false;
    bool helpful = false;
    bool commented = false;
    std::string commentText; // a comment's text (empty for a GIF)
    std::string gifUrl;
    std::string date;
    bool seen = false;
};

struct FakeCommonIssue
{
    int id = 0;
    std::string title;
    std::string description;
    std::string createdDate; // "yyyy-MM-ddTHH:mm:ss"
    int createdBy = 0;
    int viewCount = 0;
};

class FakeCommunity
{
public:
    // The account under which the client posts the assistant's replies.
    static constexpr int assistantAccountId = 30220;
    static constexpr const char *assistantName = "UlvoCarer";

    std::vector<FakeTopic> topics;
    std::vector<FakePost> posts; // oldest first
    std::vector<FakeComment> comments; // oldest first
    // (item id, user id) pairs.
    std::set<std::pair<int, int>> postHugs;
    std::set<std::pair<int, int>> postHelpful;
    std::set<std::pair<int, int>> commentHugs;
    std::set<std::pair<int, int>> commentHelpful;
    std::vector<FakeNotification> notifications;
    // Uploaded pictures by their stored name.
    std::map<std::string, std::string> pictures;
    std::vector<FakeCommonIssue> commonIssues;

    int nextPostId = 1;
    int nextCommentId = 1;
    int nextActivityId = 1;
    int nextNotificationId = 1;
    int nextCommonIssueId = 1;

    FakePost *findPost(int id);
    FakePost *findPostByUid(const std::string &uid);
    FakeComment *findComment(int id);
    const FakeTopic *findTopic(int id) const;
    const FakeTopic *findTopicByName(const std::string &name) const;
    FakeCommonIssue *findCommonIssue(int id);
    int commentCount(int postId) const;

    // The PNG bytes served under ProfilePic/<name>: an uploaded picture, or a
    // drawn one for the seeded names ("post_<n>.<ext>", "<name>_profile.png");
    // empty when there is none.
    std::string picture(const std::string &name) const;
};

// Seeds the community (topics, the community's accounts with the assistant's,
// posts, comments, marks, notifications and common issues); call once the
// accounts are seeded.
void seedCommunity(FakeBackend &backend);
