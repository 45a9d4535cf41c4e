/*
 * Fetches the community feed for a search text. The text is percent-encoded into a fixed query
 * that asks for rows 1 to 500 with an empty Tagname, so "heart rate" is sent as "heart%20rate",
 * and the answer is decoded into ResponseMainCommunity.
 */
#include "repository/MainCommunityRepository.h"

#include <QUrl>

MainCommunityRepository::MainCommunityRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseMainCommunity> MainCommunityRepository::getMainCommunity(QString search)
{
    const QString path = QStringLiteral("ExploreCommunity/get_explore_community_list?from=1&to=500&search=")
        + QString::fromLatin1(QUrl::toPercentEncoding(search)) + QStringLiteral("&Tagname=");
    const Json answer = co_await m_apiBaseHelper->get(path);
    co_return ResponseMainCommunity::fromJson(answer);
}
