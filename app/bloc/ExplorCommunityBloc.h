#pragma once

// The stream publisher of the feed's first page: made once when the feed page
// opens, it sends its one list request and publishes LOADING, then COMPLETED
// with the answer (whatever its envelope code) or ERROR with the failure's
// text, on a single-listener stream. The feed page does not listen to it.

#include "bloc/SingleListenerStream.h"
#include "model/explorcommunity/ResponseExplorCommunity.h"
#include "networking/ApiResponse.h"
#include "repository/ExplorCommunityRepository.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class ExplorCommunityBloc
{
public:
    using Response = ApiResponse<ResponseExplorCommunity>;

    static inline const QString loadingText = QStringLiteral("Fetching Explor Community List");

    // Makes the repository and the stream, then starts the fetch of from..to.
    ExplorCommunityBloc(QString from, QString to);

    ExplorCommunityRepository &explorCommunityRepository() { return *m_explorCommunityRepository; }
    // The stream's input side and its one listener's side (the same stream).
    SingleListenerStream<Response> explorCommunityListSink() const { return m_stream; }
    SingleListenerStream<Response> explorCommunityListStream() const { return m_stream; }

    // Publishes LOADING, requests the feed (empty search) and publishes the
    // outcome. Never raises.
    QCoro::Task<> fetchAllExplorCommunityList(QString from, QString to);

private:
    std::shared_ptr<ExplorCommunityRepository> m_explorCommunityRepository;
    SingleListenerStream<Response> m_stream;
};
