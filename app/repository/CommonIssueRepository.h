#pragma once

// The gateway to the common-issue endpoints of the REST API: the list of
// issues (searched, sorted by "Latest" or "Top", marked with the signed-in
// user's saved state), saving an item into the user's saved list (a common
// issue or a community post: the saved list is one list) and recording that
// the user opened an issue. Removing a saved item and reading the saved list
// belong to LoginRepository.
//
// Each operation sends one request through the repository's own ApiBaseHelper
// (with the stored token) and decodes the answer; it catches nothing and does
// not look at the envelope: the caller judges the code (1 is success). An
// operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/commonissue/CommonIssueResponse.h"
#include "model/commonissue/RequestAddView.h"
#include "model/commonissue/ResponseView.h"
#include "model/commonissue_save/RequestCommonIssue.h"
#include "model/commonissue_save/ResponseSave.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class CommonIssueRepository
{
public:
    // Every owner passes a new client, created for it.
    explicit CommonIssueRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    static inline const QString latest = QStringLiteral("Latest");
    static inline const QString top = QStringLiteral("Top");

    // GET commonissues/getChatDetailFromChatId?searchby=<search>&sortby=<sortby>
    // &UserId=<stored user id>, each value percent-encoded. `sortby` ("Latest"
    // or "Top") is sent unchanged; an empty search lists every issue. No stored
    // user id raises MissingValueError before sending.
    QCoro::Task<CommonIssueResponse> getCommonIssue(QString sortby, QString search);
    // POST commonissues/usermasterSave_addNew (postWithToken).
    QCoro::Task<ResponseSave> saveCommonIssue(RequestCommonIssue request);
    // POST commonissues/addview (postToken).
    QCoro::Task<ResponseView> addView(RequestAddView request);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
