/*
 * Builds paths under the ExploreCommunity root and sends each request through two template
 * helpers, one for GET and one for token-bearing POST, decoding the answer with the record's
 * fromJson. Methods whose query names the user await withUserId or the stored id first and copy
 * the client pointer before that suspension. The rest return the helper's task directly, since the
 * helper holds its own copy of the pointer.
 */
#include "repository/ExplorCommunityRepository.h"

#include "repository/QueryValue.h"
#include "repository/StoredUserRequest.h"

#include <QUrl>

namespace {

// Every helper prefixes this, so the methods pass only the endpoint name.
const QString kRoot = QStringLiteral("ExploreCommunity/");

// Takes the client by value, so the coroutine frame keeps it alive until the answer is decoded,
// even if the repository is gone.
template <typename Answer>
QCoro::Task<Answer> getAnswer(std::shared_ptr<ApiBaseHelper> client, QString path)
{
    const Json answer = co_await client->get(kRoot + path);
    co_return Answer::fromJson(answer);
}

// Sends the body with postToken; the by-value parameter keeps the client alive, as in getAnswer.
template <typename Answer>
QCoro::Task<Answer> postAnswer(std::shared_ptr<ApiBaseHelper> client, QString path, Json body)
{
    const Json answer = co_await client->postToken(kRoot + path, std::move(body));
    co_return Answer::fromJson(answer);
}

// "<path>?<key>=<value>&user_id=<stored id>" (or "<path>?user_id=<id>"
// without a key); raises MissingValueError when no id is stored.
QCoro::Task<QString> withUserId(QString path, QString key = {}, QString value = {})
{
    const QString userId = co_await StoredUserRequest::userId();
    // For show_commentOfComment, key community_con_id, value 42 and stored id 7 the result is
    // show_commentOfComment?community_con_id=42&user_id=7.
    QString query = path + u'?';
    // Only the value is encoded; the key is appended as given. An empty key gives just
    // path?user_id=7.
    if (!key.isEmpty())
        query += key + u'=' + queryValue(value) + u'&';
    co_return query + QStringLiteral("user_id=") + queryValue(userId);
}

} // namespace

ExplorCommunityRepository::ExplorCommunityRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseExplorCommunity> ExplorCommunityRepository::getExplorCommunity(QString search, QString from,
                                                                                   QString to)
{
    // Tagname is left empty and no user id is sent, so nothing is awaited and the path is built
    // before returning.
    const QString path = QStringLiteral("get_explore_community_list?from=") + queryValue(from)
        + QStringLiteral("&to=") + queryValue(to) + QStringLiteral("&search=") + queryValue(search)
        + QStringLiteral("&Tagname=");
    return getAnswer<ResponseExplorCommunity>(m_apiBaseHelper, path);
}

QCoro::Task<ResponseExplorCommunityTag> ExplorCommunityRepository::tagExplorCommunity(QString tagName, QString search,
                                                                                      QString to, QString from)
{
    // The arguments arrive as to before from, but the query still writes from first.
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString userId = co_await StoredUserRequest::userId();
    const QString path = QStringLiteral("get_explore_community_list?from=") + queryValue(from)
        + QStringLiteral("&to=") + queryValue(to) + QStringLiteral("&search=") + queryValue(search)
        + QStringLiteral("&Tagname=") + queryValue(tagName) + QStringLiteral("&user_id=") + queryValue(userId);
    co_return co_await getAnswer<ResponseExplorCommunityTag>(client, path);
}

QCoro::Task<ResponseViewTag> ExplorCommunityRepository::tagViewExplorCommunity(QString postId)
{
    // Copied before the user-id wait; after it this object may be gone.
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString path = co_await withUserId(QStringLiteral("explore_community_filter_poup_User_id"),
                                             QStringLiteral("community_con_id"), postId);
    co_return co_await getAnswer<ResponseViewTag>(client, path);
}

QCoro::Task<ResponseInnerComment> ExplorCommunityRepository::tagInnerComment(QString postId)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // Same query shape as tagViewExplorCommunity, but the request is a POST.
    const QString path =
        co_await withUserId(QStringLiteral("show_commentOfComment"), QStringLiteral("community_con_id"), postId);
    // Everything the request asks for stands in the query; the body is an
    // empty JSON string.
    co_return co_await postAnswer<ResponseInnerComment>(client, path, Json(""));
}

QCoro::Task<ResponseExplorCommunity> ExplorCommunityRepository::addCommentExplorCommunity(
    RequestaddExplorCommunity request)
{
    // Not a coroutine: postAnswer receives its own copy of the client, so the repository need not
    // outlive the returned task.
    return postAnswer<ResponseExplorCommunity>(m_apiBaseHelper, QStringLiteral("addexplorecommunity"),
                                               request.toJson());
}

QCoro::Task<RespnseDeleteExplorCommunity> ExplorCommunityRepository::explorcommunityEdit(
    RequestEditExploreCommunity request)
{
    // Edit and delete decode into the same response type and differ only in the endpoint.
    return postAnswer<RespnseDeleteExplorCommunity>(m_apiBaseHelper, QStringLiteral("editexplorecommunity"),
                                                    request.toJson());
}

QCoro::Task<RespnseDeleteExplorCommunity> ExplorCommunityRepository::explorcommunityDelete(
    RequestDeleteExplorCommunity request)
{
    return postAnswer<RespnseDeleteExplorCommunity>(m_apiBaseHelper, QStringLiteral("deleteexplorecommunity"),
                                                    request.toJson());
}

QCoro::Task<ResponseExplorCommunityHugHelp> ExplorCommunityRepository::addComment(ResquestExplorCommunityHugHelp request)
{
    // addComment and helpandhugaddremove share request and response types; the endpoint alone
    // decides what the server does.
    return postAnswer<ResponseExplorCommunityHugHelp>(m_apiBaseHelper, QStringLiteral("add_Comment"),
                                                      request.toJson());
}

QCoro::Task<ResponseExplorCommunityHugHelp> ExplorCommunityRepository::helpandhugaddremove(
    ResquestExplorCommunityHugHelp request)
{
    return postAnswer<ResponseExplorCommunityHugHelp>(m_apiBaseHelper, QStringLiteral("add_Hug_helpful_Comment"),
                                                      request.toJson());
}

QCoro::Task<ResponseExplorCommunityHugHelp> ExplorCommunityRepository::hugMainRemove(RequestRemoveHelp request)
{
    // Both removals take RequestRemoveHelp; only the path tells a hug from a helpful mark.
    return postAnswer<ResponseExplorCommunityHugHelp>(m_apiBaseHelper, QStringLiteral("remove_Hug"), request.toJson());
}

QCoro::Task<ResponseExplorCommunityHugHelp> ExplorCommunityRepository::helpMainRemove(RequestRemoveHelp request)
{
    return postAnswer<ResponseExplorCommunityHugHelp>(m_apiBaseHelper, QStringLiteral("remove_Help"), request.toJson());
}

QCoro::Task<ResponseHugHelpInnerComment> ExplorCommunityRepository::hughelpAddInnerCommet(
    RequestHugHelpInnerComment request)
{
    // Comment-level marks decode into ResponseHugHelpInnerComment, not the post-level response.
    return postAnswer<ResponseHugHelpInnerComment>(m_apiBaseHelper, QStringLiteral("add_Hug_helpful_Sub_Comment"),
                                                   request.toJson());
}

QCoro::Task<ResponseHugHelpInnerComment> ExplorCommunityRepository::hugSubRemove(RequestInnerCommentHug request)
{
    // Like the post-level pair, hug and helpful removal differ only by path.
    return postAnswer<ResponseHugHelpInnerComment>(m_apiBaseHelper, QStringLiteral("remove_hug_Sub_Comment"),
                                                   request.toJson());
}

QCoro::Task<ResponseHugHelpInnerComment> ExplorCommunityRepository::helpSubRemove(RequestInnerCommentHug request)
{
    return postAnswer<ResponseHugHelpInnerComment>(m_apiBaseHelper, QStringLiteral("remove_helpful_Sub_Comment"),
                                                   request.toJson());
}

QCoro::Task<ReponseTag> ExplorCommunityRepository::getExplorTagCommunity()
{
    // Needs no user id, so the path is fixed.
    return getAnswer<ReponseTag>(m_apiBaseHelper, QStringLiteral("getAllTag"));
}

QCoro::Task<ResponseNotification> ExplorCommunityRepository::getNotificationList()
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // No key is passed, so the query is just user_id.
    const QString path = co_await withUserId(QStringLiteral("getNotificationExploreCommunityWithCommentGif"));
    co_return co_await getAnswer<ResponseNotification>(client, path);
}

QCoro::Task<ResponseNotificationCount> ExplorCommunityRepository::getNotificationCount()
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString path = co_await withUserId(QStringLiteral("getNotificationCountExploreCommunity"));
    co_return co_await getAnswer<ResponseNotificationCount>(client, path);
}

QCoro::Task<ResponseSetCount> ExplorCommunityRepository::setNotificationCount()
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // A GET like the count query; the endpoint name alone differs.
    const QString path = co_await withUserId(QStringLiteral("setNotificationCountviewExploreCommunity"));
    co_return co_await getAnswer<ResponseSetCount>(client, path);
}
