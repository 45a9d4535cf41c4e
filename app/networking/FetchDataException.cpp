/*
 * Builds this communication failure on AppException with the prefix "Error During Communication:
 * ", and formats the text for an HTTP status.
 */
#include "networking/FetchDataException.h"

FetchDataException::FetchDataException(std::optional<QString> message)
    : AppException(std::move(message), QStringLiteral("Error During Communication: "))
{
}

QString FetchDataException::statusMessage(int statusCode)
{
    return QStringLiteral("Error occured while Communication with Server with StatusCode : ")
        + QString::number(statusCode);
}
