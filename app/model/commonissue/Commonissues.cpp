/*
 * Converts a common issue as the view answer returns it. fromJson requires an object and reads six
 * keys into optional fields, and toJson writes them back through JsonModel::write.
 */
#include "model/commonissue/Commonissues.h"

namespace commonissue {

Commonissues Commonissues::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "commonissues");
    Commonissues issue;
    issue.commonissues_id = readInt(json, "commonissues_id");
    // Title and description go through readAny and stay raw Json, whereas Listcommonissues reads
    // the same keys as strings, so a non-string value is accepted here but rejected there.
    issue.commonissuestitle = readAny(json, "commonissuestitle");
    issue.commonissuesdescription = readAny(json, "commonissuesdescription");
    issue.created_date = readString(json, "created_date");
    issue.created_by = readInt(json, "created_by");
    issue.viewCount = readInt(json, "viewCount");
    return issue;
}

Json Commonissues::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["commonissues_id"] = write(commonissues_id);
    json["commonissuestitle"] = write(commonissuestitle);
    json["commonissuesdescription"] = write(commonissuesdescription);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["viewCount"] = write(viewCount);
    return json;
}

} // namespace commonissue
