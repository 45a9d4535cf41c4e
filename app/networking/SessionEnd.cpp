#include "networking/SessionEnd.h"

#include <QCryptographicHash>

SessionEnd &SessionEnd::instance()
{
    static SessionEnd notifier;
    return notifier;
}

void SessionEnd::refused(const QByteArray &authorization)
{
    SessionEnd &notifier = instance();
    // Kept as a digest: the token itself stays where it is stored.
    const QByteArray token = QCryptographicHash::hash(authorization, QCryptographicHash::Sha256);
    if (token == notifier.m_endedToken)
        return;
    notifier.m_endedToken = token;
    emit notifier.ended();
}
