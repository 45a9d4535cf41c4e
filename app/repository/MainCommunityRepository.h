#pragma once

// The community list as the "Ask" page searches it: rows 1 to 500 of the
// feed whose posts match the search text, any topic.

#include "model/maincommunity/ResponseMainCommunity.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class MainCommunityRepository
{
public:
    explicit MainCommunityRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper);

    // GET ExploreCommunity/get_explore_community_list?from=1&to=500&search=<search>&Tagname=
    QCoro::Task<ResponseMainCommunity> getMainCommunity(QString search);

private:
    std::unique_ptr<ApiBaseHelper> m_apiBaseHelper;
};
