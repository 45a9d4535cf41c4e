#pragma once

#include "model/JsonModel.h"

#include <QDateTime>

namespace send_email {

// The body of both mail requests.
class RequestSendEmail
{
public:
    std::optional<QString> EmailID;
    std::optional<QString> Created_DateTime;

    RequestSendEmail() = default;
    RequestSendEmail(std::optional<QString> emailId, std::optional<QString> createdDateTime);

    // A request for the address (or sign-in name) typed, stamped with the clock now.
    static RequestSendEmail now(const QString &emailId);

    // The request time: the local clock truncated to whole seconds, in UTC,
    // ISO 8601 with ".000Z" ("2026-03-01T09:15:42.000Z").
    static QString createdDateTime(const QDateTime &localNow = QDateTime::currentDateTime());

    Json toJson() const;
};

} // namespace send_email

using send_email::RequestSendEmail;
