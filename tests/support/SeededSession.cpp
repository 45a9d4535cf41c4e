/*
 * Finds a seeded user under the back end's data lock and returns a copy, and writes that user's
 * session to local storage, waiting for each write to finish.
 */
#include "SeededSession.h"

#include "AwaitTask.h"

#include "global/LocalStorageService.h"

#include <QtGlobal>

FakeUser seededUser(FakeBackend &backend, const std::string &username)
{
    std::lock_guard lock(backend.dataMutex());
    for (const auto &candidate : backend.users())
        if (candidate.username == username)
            return candidate;
    // An unknown username aborts the test run.
    qFatal("no seeded user %s", username.c_str());
}

void storeSession(const FakeUser &user)
{
    awaitTask(LocalStorageService::setToken(QStringLiteral("Bearer ") + QString::fromStdString(user.token)));
    awaitTask(LocalStorageService::setUserId(QString::number(user.userId)));
    awaitTask(LocalStorageService::setUserTypeId(QString::number(user.userTypeId)));
}
