#pragma once

// The community activity of the health profile's "Activities" view on two
// replaying streams: the user's own activity ("You") and the activity in the
// user's conversations ("From community"). The bloc fills only the stream of
// the kind it was made for until the other fetch is called.

#include "bloc/BlocChannel.h"
#include "repository/LoginRepository.h"

#include <memory>

class CommunityYouFromBloc
{
public:
    using Value = ApiResponse<ResponseFromActivity>;
    using Stream = ReplayStream<Value>;

    static inline const QString you = QStringLiteral("You");

    // Fetches the "You" list (empty search) when the kind is exactly "You",
    // otherwise the "From community" list.
    explicit CommunityYouFromBloc(const QString &kind);

    Stream &communityYouListStream() { return m_you.stream(); }
    Stream &communityYouListSink() { return m_you.stream(); }
    Stream &communityFromListStream() { return m_from.stream(); }
    Stream &communityFromListSink() { return m_from.stream(); }

    // LOADING "Fetching List", then the user's own activity.
    QCoro::Task<> fetchAllCommunityYouList(QString search);
    // LOADING "Fetching Common Issue List", then the community's activity.
    QCoro::Task<> fetchAllCommunityFromList(QString search);

private:
    std::shared_ptr<LoginRepository> m_loginRepository;
    BlocChannel<ResponseFromActivity, ReplayStream> m_you;
    BlocChannel<ResponseFromActivity, ReplayStream> m_from;
};
