/*
 * Maps a topic's id and name to and from JSON.
 */
#include "model/tag_model/TagList.h"

namespace tag_model {

TagList TagList::fromJson(const Json &json)
{
    using namespace JsonModel;
    // The item is labelled "tagList", the key it sits under, rather than by its class name as the
    // other records are.
    requireObject(json, "tagList");
    TagList record;
    record.tag_id = readInt(json, "tag_id");
    record.tag_name = readString(json, "tag_name");
    return record;
}

Json TagList::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["tag_id"] = write(tag_id);
    json["tag_name"] = write(tag_name);
    return json;
}

} // namespace tag_model
