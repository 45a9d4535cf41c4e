/*
 * Writes the body of a sedentary upload as a JSON object of its five fields. Unlike the stored
 * record, it has no sedentary_id and is never decoded.
 */
#include "model/sedentary/RequestSedentary.h"

namespace sedentary {

Json RequestSedentary::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["sedentaryStartDateTime"] = write(sedentaryStartDateTime);
    json["sedentaryEndDateTime"] = write(sedentaryEndDateTime);
    json["user_id"] = write(user_id);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    return json;
}

} // namespace sedentary
