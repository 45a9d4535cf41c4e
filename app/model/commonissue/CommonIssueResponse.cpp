/*
 * Decodes and re-encodes the common-issue list answer. The list is read as a vector of
 * Listcommonissues records and the envelope as this namespace's Meta, which keeps status and
 * search of any kind.
 */
#include "model/commonissue/CommonIssueResponse.h"

namespace commonissue {

CommonIssueResponse CommonIssueResponse::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "CommonIssueResponse");
    CommonIssueResponse response;
    response.listcommonissues = JsonModel::readList<Listcommonissues>(json, "listcommonissues");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json CommonIssueResponse::toJson() const
{
    Json json = Json::object();
    // Only a present list is written, so an absent list and an empty one stay distinguishable on
    // re-encoding.
    if (listcommonissues)
        json["listcommonissues"] = JsonModel::writeList(*listcommonissues);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace commonissue
