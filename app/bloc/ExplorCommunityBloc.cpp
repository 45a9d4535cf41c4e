#include "bloc/ExplorCommunityBloc.h"

#include "networking/FailureMessage.h"

#include <exception>

ExplorCommunityBloc::ExplorCommunityBloc(QString from, QString to)
    : m_explorCommunityRepository(std::make_shared<ExplorCommunityRepository>())
{
    fetchAllExplorCommunityList(std::move(from), std::move(to));
}

QCoro::Task<> ExplorCommunityBloc::fetchAllExplorCommunityList(QString from, QString to)
{
    // Handles copied before the first suspension: the bloc may be gone when
    // the answer comes.
    SingleListenerStream<Response> sink = explorCommunityListSink();
    const std::shared_ptr<ExplorCommunityRepository> repository = m_explorCommunityRepository;
    sink.add(Response::loading(loadingText));
    try {
        ResponseExplorCommunity answer = co_await repository->getExplorCommunity(QString(), from, to);
        sink.add(Response::completed(std::move(answer)));
    } catch (...) {
        // The listener shows a plain sentence; the details are for the
        // diagnostic output.
        const std::exception_ptr error = std::current_exception();
        FailureMessage::log("Community posts could not be loaded:", error);
        sink.add(Response::error(FailureMessage::forUser(error)));
    }
}
