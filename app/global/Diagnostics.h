#pragma once

// Helpers for the debug console, which never shows a password or a token.

#include "model/JsonModel.h"

#include <QString>

class Diagnostics
{
public:
    Diagnostics() = delete;

    // The compact JSON text of a value with the value of every secret key
    // (password, cnf_password, token, refereshtoken, refreshToken, idToken,
    // Authorization; at any depth, in any letter case) replaced by "***".
    static QString masked(const Json &value);

    // Whether a key names a secret.
    static bool isSecretKey(const std::string &key);
};
