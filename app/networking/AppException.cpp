/*
 * Builds the exception's text once, so what() returns a pointer that lasts as long as the
 * exception.
 */
#include "networking/AppException.h"

AppException::AppException(std::optional<QString> message, QString prefix)
    : m_message(std::move(message))
    , m_prefix(std::move(prefix))
    , m_what(toString().toStdString())
{
}

QString AppException::toString() const
{
    return m_prefix + m_message.value_or(QStringLiteral("null"));
}

const char *AppException::what() const noexcept
{
    return m_what.c_str();
}
