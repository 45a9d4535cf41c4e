#pragma once

#include <QString>

#include <stdexcept>

// Text that does not follow the form a conversion expects (a hexadecimal
// number, a server time). The conversions never catch it: the caller sees it.
class FormatException : public std::runtime_error
{
public:
    FormatException(const QString &message, const QString &source = {});

    const QString &message() const { return m_message; }
    // The text that could not be read.
    const QString &source() const { return m_source; }

private:
    QString m_message;
    QString m_source;
};
