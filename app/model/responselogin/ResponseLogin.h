#pragma once

#include "model/responselogin/Meta.h"
#include "model/responselogin/User.h"

namespace responselogin {

// The answer of sign-in, sign-up and token renewal.
class ResponseLogin
{
public:
    std::optional<User> user;
    std::optional<Meta> meta;

    // "user" is decoded before "meta", so the session is stored whatever code
    // the envelope carries.
    static ResponseLogin fromJson(const Json &json);
    Json toJson() const;
};

} // namespace responselogin

using responselogin::ResponseLogin;
