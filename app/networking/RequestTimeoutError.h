#pragma once

#include "networking/FetchDataException.h"

// A request that the server accepted but did not answer in time: the
// transfer stalled for longer than Settings::httpTimeoutMs(). It is a
// FetchDataException like a lost connection, but the user reads that the
// server did not answer (FailureMessage::forUser), not that there is no
// Internet connection.
class RequestTimeoutError : public FetchDataException
{
public:
    static inline const QString noAnswer = QStringLiteral("The server did not answer. Please try again.");

    RequestTimeoutError()
        : FetchDataException(noAnswer)
    {
    }
};
