/*
 * A communication failure of the client, raised with a message such as noInternet or a status
 * text.
 */
#pragma once

#include "networking/AppException.h"

class FetchDataException : public AppException
{
public:
    explicit FetchDataException(std::optional<QString> message = std::nullopt);

    static inline const QString noInternet = QStringLiteral("No Internet connection");
    static QString statusMessage(int statusCode);
};
