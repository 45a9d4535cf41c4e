#pragma once

// The community feed's gateway to the REST API: the feed, a topic's posts,
// one post with its comments, posting, editing and deleting, comments, hug
// and helpful marks on posts and comments, the topics and the notifications.
// Every path lies under "ExploreCommunity/". Each operation sends one request
// through the repository's own ApiBaseHelper (with the stored token) and
// decodes the answer into the feed's records; it catches nothing and does not
// judge the envelope (code 1 is success; the caller decides).
//
// Operations that name the user read the stored user id at the call and put
// it last in the query; without one they raise MissingValueError before
// sending. Text values in a query are percent-encoded. An operation keeps the
// client alive while it runs, so the repository may be destroyed while a
// request is in flight.

#include "model/add_explorCommunity/RequestDeleteExplorCommunity.h"
#include "model/add_explorCommunity/RequestEditExploreCommunity.h"
#include "model/add_explorCommunity/RequestaddExplorCommunity.h"
#include "model/delete_explore/RespnseDeleteExplorCommunity.h"
#include "model/explorcommunity/ResponseExplorCommunity.h"
#include "model/explorcommunitytag/ResponseExplorCommunityTag.h"
#include "model/notification/ResponseNotificationCount.h"
#include "model/notification/ResponseSetCount.h"
#include "model/notification_model/ResponseNotification.h"
#include "model/requesthugandhelp/RequestHugHelpInnerComment.h"
#include "model/requesthugandhelp/RequestInnerCommentHug.h"
#include "model/requesthugandhelp/RequestRemoveHelp.h"
#include "model/requesthugandhelp/ResquestExplorCommunityHugHelp.h"
#include "model/response_comment/ResponseInnerComment.h"
#include "model/response_view_tag/ResponseViewTag.h"
#include "model/responsehelphug/ResponseExplorCommunityHugHelp.h"
#include "model/responsehelphug/ResponseHugHelpInnerComment.h"
#include "model/tag_model/ReponseTag.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class ExplorCommunityRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit ExplorCommunityRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // GET get_explore_community_list?from=<from>&to=<to>&search=<search>&Tagname=
    // (no user id). The feed puts a page number in `from` and the page size in `to`.
    QCoro::Task<ResponseExplorCommunity> getExplorCommunity(QString search, QString from, QString to);
    // GET get_explore_community_list?from=<from>&to=<to>&search=<search>
    // &Tagname=<topic>&user_id=<id>: a page of one topic's posts.
    QCoro::Task<ResponseExplorCommunityTag> tagExplorCommunity(QString tagName, QString search, QString to,
                                                               QString from);
    // GET explore_community_filter_poup_User_id?community_con_id=<post>&user_id=<id>.
    QCoro::Task<ResponseViewTag> tagViewExplorCommunity(QString postId);
    // POST show_commentOfComment?community_con_id=<post>&user_id=<id> with the
    // body "" (an empty JSON string): the post's comments.
    QCoro::Task<ResponseInnerComment> tagInnerComment(QString postId);
    // POST addexplorecommunity: a new post.
    QCoro::Task<ResponseExplorCommunity> addCommentExplorCommunity(RequestaddExplorCommunity request);
    // POST editexplorecommunity.
    QCoro::Task<RespnseDeleteExplorCommunity> explorcommunityEdit(RequestEditExploreCommunity request);
    // POST deleteexplorecommunity.
    QCoro::Task<RespnseDeleteExplorCommunity> explorcommunityDelete(RequestDeleteExplorCommunity request);
    // POST add_Comment: a comment on a post.
    QCoro::Task<ResponseExplorCommunityHugHelp> addComment(ResquestExplorCommunityHugHelp request);
    // POST add_Hug_helpful_Comment: a hug or a helpful mark on a post.
    QCoro::Task<ResponseExplorCommunityHugHelp> helpandhugaddremove(ResquestExplorCommunityHugHelp request);
    // POST remove_Hug and remove_Help: take a mark on a post back.
    QCoro::Task<ResponseExplorCommunityHugHelp> hugMainRemove(RequestRemoveHelp request);
    QCoro::Task<ResponseExplorCommunityHugHelp> helpMainRemove(RequestRemoveHelp request);
    // POST add_Hug_helpful_Sub_Comment: a hug or a helpful mark on a comment.
    QCoro::Task<ResponseHugHelpInnerComment> hughelpAddInnerCommet(RequestHugHelpInnerComment request);
    // POST remove_hug_Sub_Comment and remove_helpful_Sub_Comment.
    QCoro::Task<ResponseHugHelpInnerComment> hugSubRemove(RequestInnerCommentHug request);
    QCoro::Task<ResponseHugHelpInnerComment> helpSubRemove(RequestInnerCommentHug request);
    // GET getAllTag (no user id).
    QCoro::Task<ReponseTag> getExplorTagCommunity();
    // GET getNotificationExploreCommunityWithCommentGif?user_id=<id>.
    QCoro::Task<ResponseNotification> getNotificationList();
    // GET getNotificationCountExploreCommunity?user_id=<id>.
    QCoro::Task<ResponseNotificationCount> getNotificationCount();
    // GET setNotificationCountviewExploreCommunity?user_id=<id>: marks them seen.
    QCoro::Task<ResponseSetCount> setNotificationCount();

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
