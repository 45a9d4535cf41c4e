#pragma once

// Helpers for the debug console, which never shows a password or a token.

#include "model/JsonModel.h"

#include <QLoggingCategory>
#include <QString>

// What people wrote (posts, comments, the titles of saved items, chat
// messages, note texts, phone numbers) stays out of the debug console unless
// the category "ulvo.content" is turned on
// (QT_LOGGING_RULES="ulvo.content.debug=true"): lines that carry it are
// written to that category, and masked() hides it in JSON texts.
Q_DECLARE_LOGGING_CATEGORY(lcContent)

class Diagnostics
{
public:
    Diagnostics() = delete;

    // The compact JSON text of a value with the value of every secret key
    // (password, cnf_password, token, refereshtoken, refreshToken, idToken,
    // Authorization; at any depth, in any letter case) replaced by "***",
    // and, while "ulvo.content" is off, the value of every content key too.
    static QString masked(const Json &value);

    // A free text (an error message, which may quote a piece of an answer)
    // with the quoted piece of a JSON parse error ("last read: '...'"), a
    // bearer token and the values of secret keys written as "key":"value" or
    // key=value replaced by "***".
    static QString maskedText(const QString &text);

    // An address with the value of every query parameter replaced by "***"
    // (a weather request's coordinates), unless the personal-data category
    // "ulvo.profile.data" (ProfileLog.h) is on.
    static QString maskedQuery(const QString &address);

    // Whether a key names a secret.
    static bool isSecretKey(const std::string &key);
    // Whether a key holds what people wrote (community_con_title,
    // community_con_content, comment_content, title, description,
    // commonissuestitle, commonissuesdescription; any letter case).
    static bool isContentKey(const std::string &key);
};
