/*
 * Fetches the signed-in user's profile on one single-listener channel. The constructor starts the
 * first fetch.
 */
#include "bloc/UserBloc.h"

#include "global/LocalStorageService.h"

UserBloc::UserBloc()
    : m_loginRepository(std::make_shared<LoginRepository>(std::make_unique<ApiBaseHelper>()))
{
    fetchgetUserList();
}

QCoro::Task<> UserBloc::fetchgetUserList()
{
    return m_user.fetch(QStringLiteral("Fetching User Details"),
                        [repository = m_loginRepository]() -> QCoro::Task<ResponseGetUser> {
                            // The id is read anew on every fetch, after LOADING has been
                            // published, and is passed to getuser present or not.
                            const std::optional<QString> userId = co_await LocalStorageService::getUserId();
                            co_return co_await repository->getuser(userId);
                        });
}
