/*
 * Decodes a post's comments: the ViewCommentOfComment list under "view_commentOfComment" and,
 * under "meta", the envelope whose search is text.
 */
#include "model/response_comment/ResponseInnerComment.h"

namespace response_comment {

ResponseInnerComment ResponseInnerComment::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseInnerComment");
    ResponseInnerComment response;
    // An absent or null list leaves the field unset, which is different from an empty array, so
    // readers have to handle both.
    response.view_commentOfComment = JsonModel::readList<ViewCommentOfComment>(json, "view_commentOfComment");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseInnerComment::toJson() const
{
    Json json = Json::object();
    // Only the set parts are written.
    if (view_commentOfComment)
        json["view_commentOfComment"] = JsonModel::writeList(*view_commentOfComment);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace response_comment
