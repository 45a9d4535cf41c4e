#include "bloc/ExplorCommunityBloc.h"

#include "networking/AppException.h"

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
    } catch (const AppException &error) {
        sink.add(Response::error(error.toString()));
    } catch (const std::exception &error) {
        sink.add(Response::error(QString::fromUtf8(error.what())));
    }
}
