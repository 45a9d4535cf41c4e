/*
 * Converts a user profile record between JSON and its 29 optional fields. fromJson checks for an
 * object and then reads each key by name with a reader matched to the field's type: integer, text
 * or raw Json. toJson writes every field back under the same key, in the same order the reads use.
 * The class has no state beyond these fields and does nothing besides these two conversions.
 */
#include "model/responsegetuser/Userprofile.h"

namespace responsegetuser {

Userprofile Userprofile::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "userprofile");
    Userprofile profile;
    profile.user_id = readInt(json, "user_id");
    profile.email = readString(json, "email");
    profile.username = readString(json, "username");
    // password, cnf_password, user_type_name, token and photo are held as Json rather than a fixed
    // type. Whatever JSON value arrives for them is kept as it came and written back that way.
    profile.password = readAny(json, "password");
    profile.cnf_password = readAny(json, "cnf_password");
    profile.user_type_id = readInt(json, "user_type_id");
    profile.user_type_name = readAny(json, "user_type_name");
    profile.type = readInt(json, "type");
    // name and photo_url are read as text here, while the sign-in User record holds them as raw
    // Json.
    profile.name = readString(json, "name");
    profile.photo_url = readString(json, "photo_url");
    profile.created_date = readString(json, "created_date");
    profile.updated_date = readString(json, "updated_date");
    // updated_by and deleted_by are integer ids, while their matching dates are kept as text
    // strings.
    profile.updated_by = readInt(json, "updated_by");
    profile.deleted_date = readString(json, "deleted_date");
    profile.deleted_by = readInt(json, "deleted_by");
    profile.token = readAny(json, "token");
    profile.userdetails_id = readInt(json, "userdetails_id");
    profile.stage_id = readInt(json, "stage_id");
    profile.stage_name = readString(json, "stage_name");
    profile.total_stars = readInt(json, "total_stars");
    profile.total_hug = readInt(json, "total_hug");
    profile.total_helpful = readInt(json, "total_helpful");
    profile.summary = readString(json, "summary");
    // The symptom and treatment choices stay as one joined string. Splitting them is left to the
    // caller.
    profile.types_of_symptoms = readString(json, "types_of_symptoms");
    profile.types_of_treatments = readString(json, "types_of_treatments");
    profile.story = readString(json, "story");
    profile.photo = readAny(json, "photo");
    // Both phone fields are read as text, so a leading zero or plus sign is not lost to number
    // conversion.
    profile.mobileNo = readString(json, "mobileNo");
    profile.mobileCountryCode = readString(json, "mobileCountryCode");
    return profile;
}

Json Userprofile::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Each field is written whether or not it was set, so the output always has the same 29 keys.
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
    json["created_date"] = write(created_date);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = write(deleted_by);
    json["token"] = write(token);
    json["userdetails_id"] = write(userdetails_id);
    json["stage_id"] = write(stage_id);
    json["stage_name"] = write(stage_name);
    json["total_stars"] = write(total_stars);
    json["total_hug"] = write(total_hug);
    json["total_helpful"] = write(total_helpful);
    json["summary"] = write(summary);
    json["types_of_symptoms"] = write(types_of_symptoms);
    json["types_of_treatments"] = write(types_of_treatments);
    json["story"] = write(story);
    json["photo"] = write(photo);
    json["mobileNo"] = write(mobileNo);
    json["mobileCountryCode"] = write(mobileCountryCode);
    return json;
}

} // namespace responsegetuser
