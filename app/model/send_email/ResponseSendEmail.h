#pragma once

#include "model/send_email/Meta.h"

namespace send_email {

// The answer of the password-reset mail and of the resent confirmation mail.
class ResponseSendEmail
{
public:
    std::optional<Meta> meta;

    static ResponseSendEmail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace send_email

using send_email::ResponseSendEmail;
