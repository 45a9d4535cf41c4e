/*
 * Decodes and encodes the answer to a hug or helpful mark on a comment. The activity record sits
 * under "add_Hug_helpful_Sub_Comment" and the envelope under "meta", and each part goes through
 * its own class.
 */
#include "model/responsehelphug/ResponseHugHelpInnerComment.h"

namespace responsehelphug {

ResponseHugHelpInnerComment ResponseHugHelpInnerComment::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseHugHelpInnerComment");
    ResponseHugHelpInnerComment response;
    response.add_Hug_helpful_Sub_Comment = JsonModel::readObject<AddHugHelpfulSubComment>(json, "add_Hug_helpful_Sub_Comment");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseHugHelpInnerComment::toJson() const
{
    Json json = Json::object();
    // Only set parts are written. An unset record leaves out its key rather than writing null.
    if (add_Hug_helpful_Sub_Comment)
        json["add_Hug_helpful_Sub_Comment"] = add_Hug_helpful_Sub_Comment->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace responsehelphug
