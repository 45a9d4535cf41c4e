#pragma once

#include "platform/api/FirebaseAuthPlugin.h"
#include "platform/linux/PlatformServicesLibrary.h"

#include <QString>

#include <memory>
#include <nlohmann/json.hpp>

class FirebaseCorePlugin;

// Firebase Authentication as a small client of its REST API (the
// identitytoolkit v1 "accounts:" methods), pointed at the production service
// or, after useAuthEmulator, at the emulator. Reads the API key from the
// default app's options; an emulator accepts any key, so an empty one is sent
// as a stand-in there. Its requests go out through the platform services'
// library (Qt Network), loaded with the first of them.
class LinuxFirebaseAuthPlugin : public FirebaseAuthPlugin
{
public:
    // The core service that holds the default app's options.
    explicit LinuxFirebaseAuthPlugin(std::shared_ptr<FirebaseCorePlugin> core);
    ~LinuxFirebaseAuthPlugin() override;

    QCoro::Task<void> useAuthEmulator(QString host, int port) override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<QString> sendVerificationCode(QString phoneNumber) override;
    QCoro::Task<FirebaseUser> signInWithPhoneNumber(QString verificationId, QString smsCode) override;
    std::optional<FirebaseUser> currentUser() const override;

    // The root of the "accounts:" methods, ending in "/v1/".
    QString serviceRoot() const;
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

private:
    using Json = nlohmann::ordered_json;
    QCoro::Task<Json> call(QString method, Json body);

    std::shared_ptr<FirebaseCorePlugin> m_core;
    std::unique_ptr<PlatformServicesLibrary::Poster> m_poster;
    QString m_emulatorHost;
    int m_emulatorPort = 0;
    int m_timeoutMs = 30000;
    std::optional<FirebaseUser> m_user;
};
