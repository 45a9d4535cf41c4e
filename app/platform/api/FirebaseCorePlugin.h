#pragma once

// Firebase core: the default Firebase app and its options.

#include "platform/api/FirebaseOptions.h"
#include "platform/api/PluginRegistry.h"

#include <QCoroTask>

#include <optional>

class FirebaseCorePlugin : public Plugin
{
public:
    static QString pluginName() { return QStringLiteral("firebase_core"); }

    // Initialises the default app. Raises FirebaseException
    // ("invalid-options") when the options lack a project id, and
    // ("duplicate-app") when the default app exists with other options;
    // initialising again with the same options completes.
    virtual QCoro::Task<void> initializeApp(FirebaseOptions options) = 0;
    // The options of the default app, when it has been initialised.
    virtual std::optional<FirebaseOptions> defaultAppOptions() const = 0;
};
