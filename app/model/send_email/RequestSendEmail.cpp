#include "model/send_email/RequestSendEmail.h"

namespace send_email {

RequestSendEmail::RequestSendEmail(std::optional<QString> emailId, std::optional<QString> createdDateTime)
    : EmailID(std::move(emailId))
    , Created_DateTime(std::move(createdDateTime))
{
}

RequestSendEmail RequestSendEmail::now(const QString &emailId)
{
    return RequestSendEmail(emailId, createdDateTime());
}

QString RequestSendEmail::createdDateTime(const QDateTime &localNow)
{
    // Zone offsets are whole seconds, so dropping the milliseconds of the
    // instant truncates the local clock reading too.
    const qint64 msecs = localNow.toMSecsSinceEpoch();
    const qint64 wholeSeconds = msecs - (((msecs % 1000) + 1000) % 1000);
    return QDateTime::fromMSecsSinceEpoch(wholeSeconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

Json RequestSendEmail::toJson() const
{
    Json json = Json::object();
    json["EmailID"] = JsonModel::write(EmailID);
    json["Created_DateTime"] = JsonModel::write(Created_DateTime);
    return json;
}

} // namespace send_email
