#pragma once

// Firebase Authentication of the default Firebase app: the emulator address,
// sign-out and phone sign-in confirmed by an SMS code. Failures raise
// FirebaseAuthException.

#include "platform/api/FirebaseUser.h"
#include "platform/api/PluginRegistry.h"

#include <QCoroTask>

#include <optional>

class FirebaseAuthPlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("firebase_auth"); }

    // Sends every later request to the Authentication emulator at host:port.
    // Nothing is sent now; an emulator that is not running fails the later calls.
    virtual QCoro::Task<void> useAuthEmulator(QString host, int port) = 0;
    virtual QCoro::Task<void> signOut() = 0;
    // Sends the SMS code to the number (E.164, "+447400123456") and completes
    // with the verification id.
    virtual QCoro::Task<QString> sendVerificationCode(QString phoneNumber) = 0;
    // Confirms the code and signs the user in.
    virtual QCoro::Task<FirebaseUser> signInWithPhoneNumber(QString verificationId, QString smsCode) = 0;
    virtual std::optional<FirebaseUser> currentUser() const = 0;
};
