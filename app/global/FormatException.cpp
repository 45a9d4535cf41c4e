/*
 * Builds the what() text from the message plus the quoted source, and keeps both parts for the
 * accessors.
 */
#include "global/FormatException.h"

namespace {
std::string describe(const QString &message, const QString &source)
{
    QString text = QStringLiteral("FormatException: ") + message;
    // A null source adds nothing; an empty one still adds empty quotes.
    if (!source.isNull())
        text += QStringLiteral(" (\"%1\")").arg(source);
    return text.toStdString();
}
} // namespace

FormatException::FormatException(const QString &message, const QString &source)
    : std::runtime_error(describe(message, source))
    , m_message(message)
    , m_source(source)
{
}
