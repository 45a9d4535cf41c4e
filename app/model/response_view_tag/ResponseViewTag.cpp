/*
 * Decodes and encodes the answer for one opened post. It holds a list of post records, a list of
 * comment records and the envelope. Each list goes through its item class, and the envelope goes
 * through this namespace's Meta alias.
 */
#include "model/response_view_tag/ResponseViewTag.h"

namespace response_view_tag {

ResponseViewTag ResponseViewTag::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseViewTag");
    ResponseViewTag response;
    // Each key is read by name on its own, so none of the three reads depends on another having
    // been read first.
    response.exploreCommunityList = JsonModel::readList<ExploreCommunityListTag>(json, "exploreCommunityList");
    response.view_commentOfComment = JsonModel::readList<ViewCommentOfComment>(json, "view_commentOfComment");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseViewTag::toJson() const
{
    Json json = Json::object();
    // A list is written only when set. An empty but set list still produces its key, as an empty
    // array.
    if (exploreCommunityList)
        json["exploreCommunityList"] = JsonModel::writeList(*exploreCommunityList);
    if (view_commentOfComment)
        json["view_commentOfComment"] = JsonModel::writeList(*view_commentOfComment);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace response_view_tag
