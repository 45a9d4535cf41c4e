/*
 * Owns a repository over its own ApiBaseHelper and sends every search through one single-listener
 * channel.
 */
#include "bloc/MainCommunityBloc.h"

MainCommunityBloc::MainCommunityBloc()
    : m_mainCommunityRepository(std::make_shared<MainCommunityRepository>(std::make_unique<ApiBaseHelper>()))
{
    fetchAllMainCommunityList(QString());
}

QCoro::Task<> MainCommunityBloc::fetchAllMainCommunityList(QString search)
{
    // Of overlapping searches, only the latest one's answer is published.
    return m_list.fetch(QStringLiteral("Fetching Main Community List"),
                        [repository = m_mainCommunityRepository, search]() {
                            return repository->getMainCommunity(search);
                        });
}
