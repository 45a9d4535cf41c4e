#pragma once

#include <QString>

#include <stdexcept>

// A failed Firebase call: a short code ("invalid-options", "duplicate-app",
// "network-request-failed", ...) and the service's message.
class FirebaseException : public std::runtime_error
{
public:
    FirebaseException(QString code, QString message);

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};
