#pragma once

#include "platform/api/FirebaseCorePlugin.h"

// Firebase core without a native SDK: it keeps the default app's options,
// which the Authentication client reads.
class LinuxFirebaseCorePlugin : public FirebaseCorePlugin
{
public:
    QCoro::Task<void> initializeApp(FirebaseOptions options) override;
    std::optional<FirebaseOptions> defaultAppOptions() const override;

private:
    std::optional<FirebaseOptions> m_options;
};
