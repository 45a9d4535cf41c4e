#include "platform/api/FirebaseException.h"

FirebaseException::FirebaseException(QString code, QString message)
    : std::runtime_error(QStringLiteral("[%1] %2").arg(code, message).toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
{
}
