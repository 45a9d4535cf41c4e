/*
 * Looks up the stored user id and only then sends one GET to head + id + tail through the given
 * client; with no stored id, MissingValueError is raised before anything is sent.
 */
#include "repository/StoredUserRequest.h"

#include "global/LocalStorageService.h"
#include "networking/MissingValueError.h"

#include <optional>

QCoro::Task<QString> StoredUserRequest::userId()
{
    const std::optional<QString> userId = co_await LocalStorageService::getUserId();
    if (!userId)
        throw MissingValueError("No user id is stored");
    co_return *userId;
}

QCoro::Task<Json> StoredUserRequest::get(std::shared_ptr<ApiBaseHelper> client, QString head, QString tail)
{
    const QString id = co_await userId();
    // The client arrives as a shared_ptr parameter, so the coroutine frame holds it until the
    // answer arrives.
    co_return co_await client->get(head + id + tail);
}
