#pragma once

#include "model/JsonModel.h"

namespace responselogin {

// The user record of the sign-in, sign-up and renewal answers. Decoding it
// stores the session: user id, user type, token, refresh token and expiry are
// written to LocalStorageService as they are read (see fromJson).
class User
{
public:
    std::optional<qint64> user_id;
    std::optional<QString> email;
    std::optional<QString> username;
    std::optional<QString> password;
    std::optional<Json> cnf_password;
    std::optional<qint64> user_type_id;
    std::optional<Json> user_type_name;
    std::optional<qint64> type;
    std::optional<Json> name;
    std::optional<Json> photo_url;
    std::optional<qint64> created_by;
    std::optional<QString> created_date;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;
    std::optional<qint64> chat_room_id;
    std::optional<QString> token;
    std::optional<QString> refereshtoken;
    std::optional<QString> refereshtokenExpiryTime;
    std::optional<Json> photo;
    std::optional<bool> towstepverification;
    std::optional<bool> emailVerification;

    // Reads the keys in order. Each of user_id, user_type_id, token,
    // refereshtoken and refereshtokenExpiryTime that holds a value starts its
    // store write at once, without waiting for it; a value of the wrong kind
    // fails the decoding, and writes started before it stay started.
    static User fromJson(const Json &json);
    // Every key, empty fields as null.
    Json toJson() const;
};

} // namespace responselogin

using responselogin::User;
