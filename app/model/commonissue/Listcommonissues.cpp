/*
 * Converts one entry of the common-issue list. fromJson requires an object and reads seven keys:
 * the id, author and view count as integers, the title, description and date as strings, and the
 * saved flag as a boolean. toJson writes them back through JsonModel::write.
 */
#include "model/commonissue/Listcommonissues.h"

namespace commonissue {

Listcommonissues Listcommonissues::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "listcommonissues");
    Listcommonissues issue;
    issue.commonissues_id = readInt(json, "commonissues_id");
    // Unlike Commonissues, title and description must be strings here.
    issue.commonissuestitle = readString(json, "commonissuestitle");
    issue.commonissuesdescription = readString(json, "commonissuesdescription");
    issue.created_date = readString(json, "created_date");
    issue.created_by = readInt(json, "created_by");
    issue.viewCount = readInt(json, "viewCount");
    // The one boolean key, read through readBool.
    issue.isSelected = readBool(json, "isSelected");
    return issue;
}

Json Listcommonissues::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["commonissues_id"] = write(commonissues_id);
    json["commonissuestitle"] = write(commonissuestitle);
    json["commonissuesdescription"] = write(commonissuesdescription);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["viewCount"] = write(viewCount);
    json["isSelected"] = write(isSelected);
    return json;
}

} // namespace commonissue
