#include "SeededSession.h"

#include "AwaitTask.h"

#include "global/LocalStorageService.h"

#include <QtGlobal>

FakeUser seededUser(FakeBackend &backend, const std::string &username)
{
    std::lock_guard lock(backend.dataMutex());
    for (const FakeUser &user : backend.users()) {
        if (user.username == username)
            return user;
    }
    qFatal("no seeded user %s", username.c_str());
}

FakeUser useSeededSession(FakeBackend &backend, const std::string &username)
{
    const FakeUser user = seededUser(backend, username);
    awaitTask(LocalStorageService::setUserId(QString::number(user.userId)));
    awaitTask(LocalStorageService::setToken(QStringLiteral("Bearer ") + QString::fromStdString(user.token)));
    return user;
}
