/*
 * Converts the stored sedentary interval between a JSON object and its six optional fields.
 * fromJson first requires an object, then reads each key as an integer or a text. toJson writes
 * all six keys back.
 */
#include "model/sedentary/Addsedentaryafter.h"

namespace sedentary {

Addsedentaryafter Addsedentaryafter::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "Addsedentaryafter");
    Addsedentaryafter record;
    // A key that is absent or null leaves its field unset, so a partial record still decodes.
    record.sedentary_id = readInt(json, "sedentary_id");
    record.sedentaryStartDateTime = readString(json, "sedentaryStartDateTime");
    record.sedentaryEndDateTime = readString(json, "sedentaryEndDateTime");
    record.user_id = readInt(json, "user_id");
    record.created_date = readString(json, "created_date");
    record.created_by = readInt(json, "created_by");
    return record;
}

Json Addsedentaryafter::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["sedentary_id"] = write(sedentary_id);
    json["sedentaryStartDateTime"] = write(sedentaryStartDateTime);
    json["sedentaryEndDateTime"] = write(sedentaryEndDateTime);
    json["user_id"] = write(user_id);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    return json;
}

} // namespace sedentary
