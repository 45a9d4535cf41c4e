#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

// A failure of the REST client: its text is the prefix followed directly by
// the message.
class AppException : public std::exception
{
public:
    AppException(std::optional<QString> message, QString prefix);

    const std::optional<QString> &message() const { return m_message; }
    const QString &prefix() const { return m_prefix; }
    QString toString() const;
    const char *what() const noexcept override;

private:
    std::optional<QString> m_message;
    QString m_prefix;
    std::string m_what;
};
