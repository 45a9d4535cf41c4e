/*
 * Builds each common-issue request, sends it through the shared client and decodes the answer; the
 * list query reads the stored user id first.
 */
#include "repository/CommonIssueRepository.h"

#include "repository/QueryValue.h"
#include "repository/StoredUserRequest.h"

CommonIssueRepository::CommonIssueRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<CommonIssueResponse> CommonIssueRepository::getCommonIssue(QString sortby, QString search)
{
    // Copied before the user-id wait, because the repository may be destroyed while suspended.
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString userId = co_await StoredUserRequest::userId();
    // Sort value Top, search pain and user 7 give ...?searchby=pain&sortby=Top&UserId=7; the
    // search comes first even though it is the second argument.
    const QString path = QStringLiteral("commonissues/getChatDetailFromChatId?searchby=") + queryValue(search)
        + QStringLiteral("&sortby=") + queryValue(sortby) + QStringLiteral("&UserId=") + queryValue(userId);
    const Json answer = co_await client->get(path);
    co_return CommonIssueResponse::fromJson(answer);
}

QCoro::Task<ResponseSave> CommonIssueRepository::saveCommonIssue(RequestCommonIssue request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // Saving uses postWithToken, whereas addView uses postToken.
    const Json answer =
        co_await client->postWithToken(QStringLiteral("commonissues/usermasterSave_addNew"), request.toJson());
    co_return ResponseSave::fromJson(answer);
}

QCoro::Task<ResponseView> CommonIssueRepository::addView(RequestAddView request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json answer = co_await client->postToken(QStringLiteral("commonissues/addview"), request.toJson());
    co_return ResponseView::fromJson(answer);
}
