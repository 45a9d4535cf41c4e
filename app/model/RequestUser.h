#pragma once

#include "model/JsonModel.h"

// The body of sign-in and sign-up. Sign-in fills only username (the user name
// or e-mail typed) and password; the other keys then go out as null.
class RequestUser
{
public:
    std::optional<QString> username;
    std::optional<QString> password;
    std::optional<QString> email;
    std::optional<QString> user_type_name;   // "Respiratory" or "General Wellness"
    std::optional<QString> mobileNo;          // the phone field's text as shown
    std::optional<QString> mobileCountryCode; // ISO 3166-1 alpha-2, e.g. "GB"

    Json toJson() const;
};
