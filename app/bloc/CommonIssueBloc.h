#pragma once

// The common issues for the common-issues page on two replaying streams: the
// "Latest" list and the "Top" list. The bloc fills only the stream of the
// kind it was made for until the other fetch is called; dispose() closes
// both streams (a fetch that ends afterwards publishes nothing).

#include "bloc/BlocChannel.h"
#include "repository/CommonIssueRepository.h"

#include <memory>

class CommonIssueBloc
{
public:
    using Value = ApiResponse<CommonIssueResponse>;
    using Stream = ReplayStream<Value>;

    // Fetches the "Latest" list (empty search) when the kind is exactly
    // "Latest", otherwise the "Top" list.
    explicit CommonIssueBloc(const QString &kind);

    Stream &commonIssueListStream() { return m_latest.stream(); }
    Stream &commonIssueListSink() { return m_latest.stream(); }
    Stream &commonIssueTopListStream() { return m_top.stream(); }
    Stream &commonIssueTopListSink() { return m_top.stream(); }

    // LOADING "Fetching Common Issue List", then the issues matching the text.
    QCoro::Task<> fetchAllCommonIssueList(QString search);
    QCoro::Task<> fetchAllCommonTopIssueList(QString search);

    void dispose();

private:
    std::shared_ptr<CommonIssueRepository> m_commonIssueRepository;
    BlocChannel<CommonIssueResponse, ReplayStream> m_latest;
    BlocChannel<CommonIssueResponse, ReplayStream> m_top;
};
