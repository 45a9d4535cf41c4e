#pragma once

// The requests of the repositories that name the signed-in user in their
// address: the stored user id is read first, and without one nothing is sent
// (MissingValueError).

#include "model/JsonModel.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class StoredUserRequest
{
public:
    StoredUserRequest() = delete;

    // The stored user id; raises MissingValueError when none is stored.
    static QCoro::Task<QString> userId();

    // GET <head><stored user id><tail> through `client`, kept alive while the
    // request runs. The id is inserted as stored.
    static QCoro::Task<Json> get(std::shared_ptr<ApiBaseHelper> client, QString head, QString tail);
};
