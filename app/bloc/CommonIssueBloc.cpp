/*
 * Builds a CommonIssueRepository over its own ApiBaseHelper and gives the Latest and Top lists one
 * channel and one replaying stream each. The constructor starts one of the two fetches, and
 * dispose() closes both streams.
 */
#include "bloc/CommonIssueBloc.h"

namespace {
const QString kLoading = QStringLiteral("Fetching Common Issue List");
}

CommonIssueBloc::CommonIssueBloc(const QString &kind)
    : m_commonIssueRepository(std::make_shared<CommonIssueRepository>(std::make_unique<ApiBaseHelper>()))
{
    // Only an exact match with CommonIssueRepository::latest starts the Latest fetch. Any other
    // kind, the empty one included, starts the Top fetch.
    if (kind == CommonIssueRepository::latest)
        fetchAllCommonIssueList(QString());
    else
        fetchAllCommonTopIssueList(QString());
}

QCoro::Task<> CommonIssueBloc::fetchAllCommonIssueList(QString search)
{
    // The lambda copies the repository handle and the search, so the request does not depend on
    // the bloc once it is handed to the channel.
    return m_latest.fetch(kLoading, [repository = m_commonIssueRepository, search]() {
        return repository->getCommonIssue(CommonIssueRepository::latest, search);
    });
}

QCoro::Task<> CommonIssueBloc::fetchAllCommonTopIssueList(QString search)
{
    return m_top.fetch(kLoading, [repository = m_commonIssueRepository, search]() {
        return repository->getCommonIssue(CommonIssueRepository::top, search);
    });
}

void CommonIssueBloc::dispose()
{
    m_latest.stream().close();
    m_top.stream().close();
}
