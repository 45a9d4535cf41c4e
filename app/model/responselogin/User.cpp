/*
 * Converts the signed-in user record between JSON and 23 optional fields. While decoding, it also
 * hands the user id, user type id, token, refresh token and refresh expiry to LocalStorageService.
 * Each of these is stored right after its key is read, and only when that key yields a value.
 * toJson writes all 23 fields back and has no storage side effect.
 */
#include "model/responselogin/User.h"

#include "global/LocalStorageService.h"

namespace responselogin {

namespace {
// Dropping a task does not cancel it: the write runs to completion on its own,
// and since the store applies operations in the order they are issued, every
// later read sees the value.
void startWrite(QCoro::Task<bool> write)
{
    Q_UNUSED(write);
}
} // namespace

User User::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "user");
    User user;
    user.user_id = readInt(json, "user_id");
    // The id is stored as decimal text, so a user_id of 42 is stored as "42". When no id is read,
    // no write is issued and whatever was stored before is left as it was.
    if (user.user_id)
        startWrite(LocalStorageService::setUserId(QString::number(*user.user_id)));
    user.email = readString(json, "email");
    user.username = readString(json, "username");
    // password is read as text here, while Userprofile keeps it as raw Json.
    user.password = readString(json, "password");
    user.cnf_password = readAny(json, "cnf_password");
    user.user_type_id = readInt(json, "user_type_id");
    if (user.user_type_id)
        startWrite(LocalStorageService::setUserTypeId(QString::number(*user.user_type_id)));
    user.user_type_name = readAny(json, "user_type_name");
    user.type = readInt(json, "type");
    user.name = readAny(json, "name");
    user.photo_url = readAny(json, "photo_url");
    user.created_by = readInt(json, "created_by");
    user.created_date = readString(json, "created_date");
    user.updated_date = readString(json, "updated_date");
    user.updated_by = readInt(json, "updated_by");
    user.deleted_date = readString(json, "deleted_date");
    user.deleted_by = readInt(json, "deleted_by");
    user.chat_room_id = readInt(json, "chat_room_id");
    user.token = readString(json, "token");
    // The stored token gets the scheme prefix, so a token "abc" is stored as "Bearer abc". The
    // field itself keeps the bare "abc", and that bare value is what toJson writes.
    if (user.token)
        startWrite(LocalStorageService::setToken(QStringLiteral("Bearer ") + *user.token));
    user.refereshtoken = readString(json, "refereshtoken");
    if (user.refereshtoken)
        startWrite(LocalStorageService::setRefToken(*user.refereshtoken));
    user.refereshtokenExpiryTime = readString(json, "refereshtokenExpiryTime");
    if (user.refereshtokenExpiryTime)
        startWrite(LocalStorageService::setExpireDate(*user.refereshtokenExpiryTime));
    user.photo = readAny(json, "photo");
    // Both verification keys are read as booleans and are not written to storage.
    user.towstepverification = readBool(json, "towstepverification");
    user.emailVerification = readBool(json, "emailVerification");
    return user;
}

Json User::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written, set or not. No storage call happens here, so re-encoding a User does
    // not change the stored session.
    json["user_id"] = write(user_id);
    json["email"] = write(email);
    json["username"] = write(username);
    json["password"] = write(password);
    json["cnf_password"] = write(cnf_password);
    json["user_type_id"] = write(user_type_id);
    json["user_type_name"] = write(user_type_name);
    json["type"] = write(type);
    json["name"] = write(name);
    json["photo_url"] = write(photo_url);
    json["created_by"] = write(created_by);
    json["created_date"] = write(created_date);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = write(deleted_by);
    json["chat_room_id"] = write(chat_room_id);
    json["token"] = write(token);
    json["refereshtoken"] = write(refereshtoken);
    json["refereshtokenExpiryTime"] = write(refereshtokenExpiryTime);
    json["photo"] = write(photo);
    json["towstepverification"] = write(towstepverification);
    json["emailVerification"] = write(emailVerification);
    return json;
}

} // namespace responselogin
