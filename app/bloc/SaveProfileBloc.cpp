/*
 * Fetches the saved items on one single-listener channel. Each request first reads the stored user
 * id, then asks the repository with that id and the search.
 */
#include "bloc/SaveProfileBloc.h"

#include "global/LocalStorageService.h"

SaveProfileBloc::SaveProfileBloc()
    : m_loginRepository(std::make_shared<LoginRepository>(std::make_unique<ApiBaseHelper>()))
{
    fetchSaveProfileList(QString());
}

QCoro::Task<> SaveProfileBloc::fetchSaveProfileList(QString search)
{
    return m_saved.fetch(QStringLiteral("Fetching User Details"),
                         [repository = m_loginRepository, search]() -> QCoro::Task<ResponseProfileSaveList> {
                             // The optional id is passed on as read, present or not.
                             const std::optional<QString> userId = co_await LocalStorageService::getUserId();
                             co_return co_await repository->saveProfileList(userId, search);
                         });
}
