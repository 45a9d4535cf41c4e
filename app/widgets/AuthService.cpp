#include "widgets/AuthService.h"

#include "platform/api/FirebaseAuthException.h"

std::shared_ptr<FirebaseAuthPlugin> AuthService::defaultAuth()
{
    return PluginRegistry::instance().get<FirebaseAuthPlugin>();
}

AuthService::AuthService(std::shared_ptr<FirebaseAuthPlugin> auth)
    : m_auth(std::move(auth))
{
}

QCoro::Task<void> AuthService::signOut()
{
    // Keep the instance alive for the whole call, even if this service goes.
    const std::shared_ptr<FirebaseAuthPlugin> auth = m_auth;
    if (!auth)
        throw FirebaseAuthException(QStringLiteral("no-app"),
                                    QStringLiteral("Firebase Authentication is not available."));
    co_await auth->signOut();
}
