/*
 * Keeps the default app's options in memory for the Authentication client to read; no service is
 * contacted.
 */
#include "platform/linux/LinuxFirebaseCorePlugin.h"

#include "platform/api/FirebaseException.h"

QCoro::Task<void> LinuxFirebaseCorePlugin::initializeApp(FirebaseOptions options)
{
    if (options.projectId.trimmed().isEmpty())
        throw FirebaseException(QStringLiteral("invalid-options"),
                                QStringLiteral("The Firebase options name no project."));
    // Repeating the call with equal options succeeds; only different options fail with
    // duplicate-app.
    if (m_options && *m_options != options)
        throw FirebaseException(QStringLiteral("duplicate-app"),
                                QStringLiteral("The default Firebase app exists with other options."));
    m_options = std::move(options);
    co_return;
}

std::optional<FirebaseOptions> LinuxFirebaseCorePlugin::defaultAppOptions() const
{
    return m_options;
}
