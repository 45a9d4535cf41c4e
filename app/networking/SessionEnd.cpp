#include "networking/SessionEnd.h"

#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"

#include <QCryptographicHash>

#include <exception>
#include <optional>

SessionEnd &SessionEnd::instance()
{
    static SessionEnd notifier;
    return notifier;
}

QCoro::Task<> SessionEnd::refused(QByteArray authorization)
{
    std::optional<QString> stored;
    try {
        stored = co_await LocalStorageService::getToken();
    } catch (...) {
        // Whose session the refusal was cannot be told: it ends none.
        FailureMessage::log("a refused token: the stored token could not be read:", std::current_exception());
        co_return;
    }
    if (!stored || stored->toUtf8() != authorization)
        co_return;
    SessionEnd &notifier = instance();
    // Kept as a digest: the token itself stays where it is stored.
    const QByteArray token = QCryptographicHash::hash(authorization, QCryptographicHash::Sha256);
    if (token == notifier.m_endedToken)
        co_return;
    notifier.m_endedToken = token;
    emit notifier.ended();
}
