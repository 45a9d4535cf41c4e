/*
 * Decodes the mail answer, which carries only its envelope. With no meta, toJson gives an empty
 * object.
 */
#include "model/send_email/ResponseSendEmail.h"

namespace send_email {

ResponseSendEmail ResponseSendEmail::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSendEmail");
    ResponseSendEmail response;
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSendEmail::toJson() const
{
    Json json = Json::object();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace send_email
