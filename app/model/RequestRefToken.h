#pragma once

#include "model/JsonModel.h"

// The body of the token renewal, built from the stored session.
class RequestRefToken
{
public:
    qint64 user_id = 0;
    std::optional<QString> refereshtoken;
    std::optional<QString> refereshtokenExpiryTime;

    RequestRefToken() = default;
    RequestRefToken(qint64 userId, std::optional<QString> refreshToken, std::optional<QString> refreshExpiry);

    Json toJson() const;
};
