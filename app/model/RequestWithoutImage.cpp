/*
 * Builds the profile-save body for a save with no new picture. The constructor gathers the fields,
 * and toJson writes them as one flat Json object, with user_id as a plain number and everything
 * else passed through JsonModel::write.
 */
#include "model/RequestWithoutImage.h"

// The parameters come in a different order from the members, with country code and phone number
// first and user id near the end. Ten of them are optional QStrings, so two swapped arguments
// still compile and land under the wrong keys. stageId and updatedDate may be left out, and then
// they stay empty.
RequestWithoutImage::RequestWithoutImage(std::optional<QString> mobileCountryCode, std::optional<QString> mobileNo,
                                         std::optional<QString> name, std::optional<QString> photo_url,
                                         std::optional<QString> stage_name, std::optional<QString> story,
                                         std::optional<QString> summary, std::optional<QString> types_of_symptoms,
                                         std::optional<QString> types_of_treatments, qint64 user_id,
                                         std::optional<qint64> stageId, std::optional<QString> updatedDate)
    : user_id(user_id)
    , name(std::move(name))
    , photo_url(std::move(photo_url))
    , stage_name(std::move(stage_name))
    , summary(std::move(summary))
    , types_of_symptoms(std::move(types_of_symptoms))
    , types_of_treatments(std::move(types_of_treatments))
    , story(std::move(story))
    , mobileNo(std::move(mobileNo))
    , mobileCountryCode(std::move(mobileCountryCode))
    , stage_id(stageId)
    , updated_date(std::move(updatedDate))
{
}

Json RequestWithoutImage::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["user_id"] = user_id;
    json["name"] = write(name);
    json["photo_url"] = write(photo_url);
    json["stage_name"] = write(stage_name);
    json["summary"] = write(summary);
    json["types_of_symptoms"] = write(types_of_symptoms);
    json["types_of_treatments"] = write(types_of_treatments);
    json["story"] = write(story);
    json["mobileNo"] = write(mobileNo);
    json["mobileCountryCode"] = write(mobileCountryCode);
    json["stage_id"] = write(stage_id);
    json["updated_date"] = write(updated_date);
    return json;
}
