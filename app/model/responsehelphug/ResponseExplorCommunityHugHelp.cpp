/*
 * Decodes and encodes the answer to a comment, or to a hug or helpful mark on a post. The activity
 * record sits under "add_Hug_helpful_Comment" and the envelope under "meta", and each part is
 * handled by its own class.
 */
#include "model/responsehelphug/ResponseExplorCommunityHugHelp.h"

namespace responsehelphug {

ResponseExplorCommunityHugHelp ResponseExplorCommunityHugHelp::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseExplorCommunityHugHelp");
    ResponseExplorCommunityHugHelp response;
    response.add_Hug_helpful_Comment = JsonModel::readObject<AddHugHelpfulComment>(json, "add_Hug_helpful_Comment");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseExplorCommunityHugHelp::toJson() const
{
    Json json = Json::object();
    // Only set parts are written, so an answer without a record leaves out that key instead of
    // writing null.
    if (add_Hug_helpful_Comment)
        json["add_Hug_helpful_Comment"] = add_Hug_helpful_Comment->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace responsehelphug
