/*
 * Turns the sign-in or sign-up fields into a Json object, passing each of the six optional strings
 * through JsonModel::write.
 */
#include "model/RequestUser.h"

Json RequestUser::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["username"] = write(username);
    json["password"] = write(password);
    json["email"] = write(email);
    json["user_type_name"] = write(user_type_name);
    json["mobileNo"] = write(mobileNo);
    json["mobileCountryCode"] = write(mobileCountryCode);
    return json;
}
