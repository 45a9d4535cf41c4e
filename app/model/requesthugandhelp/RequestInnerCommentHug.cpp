/*
 * Encodes the two-key body that takes back a mark on a comment. An unset user_id goes out as 0,
 * never as null.
 */
#include "model/requesthugandhelp/RequestInnerCommentHug.h"

namespace requesthugandhelp {

Json RequestInnerCommentHug::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["conversation_comments_id"] = write(conversation_comments_id);
    json["user_id"] = user_id;
    return json;
}

} // namespace requesthugandhelp
