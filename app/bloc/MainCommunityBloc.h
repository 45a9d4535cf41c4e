#pragma once

// The community list that the "Ask" page searches as the question is typed,
// on a single-listener stream. The page shows none of it.

#include "bloc/BlocChannel.h"
#include "repository/MainCommunityRepository.h"

#include <memory>

class MainCommunityBloc
{
public:
    using Value = ApiResponse<ResponseMainCommunity>;
    using Stream = SingleListenerStream<Value>;

    // Starts fetchAllMainCommunityList with the empty search.
    MainCommunityBloc();

    Stream &mainCommunityListSink() { return m_list.stream(); }

    // LOADING "Fetching Main Community List", then the posts matching the text.
    QCoro::Task<> fetchAllMainCommunityList(QString search);

private:
    std::shared_ptr<MainCommunityRepository> m_mainCommunityRepository;
    BlocChannel<ResponseMainCommunity, SingleListenerStream> m_list;
};
