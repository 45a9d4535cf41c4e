/*
 * Holds the token-renewal body and turns it into a Json object: user_id goes in as a plain number,
 * while the two optional strings pass through JsonModel::write.
 */
#include "model/RequestRefToken.h"

RequestRefToken::RequestRefToken(qint64 userId, std::optional<QString> refreshToken,
                                 std::optional<QString> refreshExpiry)
    : user_id(userId)
    , refereshtoken(std::move(refreshToken))
    , refereshtokenExpiryTime(std::move(refreshExpiry))
{
}

Json RequestRefToken::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["user_id"] = user_id;
    json["refereshtoken"] = write(refereshtoken);
    json["refereshtokenExpiryTime"] = write(refereshtokenExpiryTime);
    return json;
}
