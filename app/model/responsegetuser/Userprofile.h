#pragma once

#include "model/JsonModel.h"

namespace responsegetuser {

// A user's profile. photo_url is the picture name under the server's
// ProfilePic/ folder; stage_name is the grade; types_of_symptoms and
// types_of_treatments hold several choices joined with "|:".
class Userprofile
{
public:
    std::optional<qint64> user_id;
    std::optional<QString> email;
    std::optional<QString> username;
    std::optional<Json> password;
    std::optional<Json> cnf_password;
    std::optional<qint64> user_type_id;
    std::optional<Json> user_type_name;
    std::optional<qint64> type;
    std::optional<QString> name;
    std::optional<QString> photo_url;
    std::optional<QString> created_date;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;
    std::optional<Json> token;
    std::optional<qint64> userdetails_id;
    std::optional<qint64> stage_id;
    std::optional<QString> stage_name;
    std::optional<qint64> total_stars;
    std::optional<qint64> total_hug;
    std::optional<qint64> total_helpful;
    std::optional<QString> summary;
    std::optional<QString> types_of_symptoms;
    std::optional<QString> types_of_treatments;
    std::optional<QString> story;
    std::optional<Json> photo;
    std::optional<QString> mobileNo;
    std::optional<QString> mobileCountryCode;

    static Userprofile fromJson(const Json &json);
    // All 29 keys, empty fields as null.
    Json toJson() const;
};

} // namespace responsegetuser

using responsegetuser::Userprofile;
