/*
 * Decodes the doctor's user list. requireObject runs first, then readList reads the "data" array
 * and readObject reads the envelope. toJson writes each part back only when it was set.
 */
#include "model/doctor_chat/ResponseDoctorChat.h"

namespace doctor_chat {

ResponseDoctorChat ResponseDoctorChat::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseDoctorChat");
    ResponseDoctorChat response;
    response.data = JsonModel::readList<Data>(json, "data");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseDoctorChat::toJson() const
{
    Json json = Json::object();
    // writeList takes the vector itself, so this runs only under the check that the list is
    // present.
    if (data)
        json["data"] = JsonModel::writeList(*data);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace doctor_chat
