#pragma once

// Sign-out of Firebase Authentication for the pages that use the phone step.
// Whoever creates an AuthService owns it; the Authentication instance inside
// is the process-wide one of the default Firebase app.

#include "platform/api/FirebaseAuthPlugin.h"

#include <QCoroTask>

#include <memory>

class AuthService
{
public:
    // The Authentication instance of the default Firebase app (null when the
    // host registered none).
    static std::shared_ptr<FirebaseAuthPlugin> defaultAuth();

    explicit AuthService(std::shared_ptr<FirebaseAuthPlugin> auth = defaultAuth());

    const std::shared_ptr<FirebaseAuthPlugin> &auth() const { return m_auth; }

    // Signs the current Firebase user out; completes when the client has
    // done so. Errors of the client pass through unchanged; without an
    // Authentication instance it fails with FirebaseAuthException "no-app".
    QCoro::Task<void> signOut();

private:
    std::shared_ptr<FirebaseAuthPlugin> m_auth;
};
