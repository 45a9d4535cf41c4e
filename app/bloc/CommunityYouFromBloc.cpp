/*
 * Serves both activity lists from one LoginRepository. The lists differ only in the kind passed to
 * getFromYouActivity (the you constant or LoginRepository::fromCommunity) and in the channel they
 * publish on. The constructor starts the list its kind names.
 */
#include "bloc/CommunityYouFromBloc.h"

CommunityYouFromBloc::CommunityYouFromBloc(const QString &kind)
    : m_loginRepository(std::make_shared<LoginRepository>(std::make_unique<ApiBaseHelper>()))
{
    // Any kind other than exactly you, the empty text included, starts the From community fetch
    // instead.
    if (kind == you)
        fetchAllCommunityYouList(QString());
    else
        fetchAllCommunityFromList(QString());
}

QCoro::Task<> CommunityYouFromBloc::fetchAllCommunityYouList(QString search)
{
    return m_you.fetch(QStringLiteral("Fetching List"),
                       [repository = m_loginRepository, search]() -> QCoro::Task<ResponseFromActivity> {
                           // The repository handle and the search are captured by value, so the
                           // awaited call does not touch the bloc.
                           co_return co_await repository->getFromYouActivity(you, search);
                       });
}

QCoro::Task<> CommunityYouFromBloc::fetchAllCommunityFromList(QString search)
{
    return m_from.fetch(QStringLiteral("Fetching Common Issue List"),
                        [repository = m_loginRepository, search]() -> QCoro::Task<ResponseFromActivity> {
                            co_return co_await repository->getFromYouActivity(LoginRepository::fromCommunity, search);
                        });
}
