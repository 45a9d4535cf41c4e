/*
 * Decodes the topic list answer: each element of "tagList" becomes a TagList through its fromJson,
 * and the envelope is decoded alongside. toJson writes back only the set parts.
 */
#include "model/tag_model/ReponseTag.h"

namespace tag_model {

ReponseTag ReponseTag::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ReponseTag");
    ReponseTag response;
    response.tagList = JsonModel::readList<TagList>(json, "tagList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ReponseTag::toJson() const
{
    Json json = Json::object();
    if (tagList)
        json["tagList"] = JsonModel::writeList(*tagList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace tag_model
