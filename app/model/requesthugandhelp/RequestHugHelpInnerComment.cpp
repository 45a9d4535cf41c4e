/*
 * Encodes the body of a hug or helpful mark on a comment; nothing decodes it.
 */
#include "model/requesthugandhelp/RequestHugHelpInnerComment.h"

namespace requesthugandhelp {

Json RequestHugHelpInnerComment::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["conversation_comments_id"] = write(conversation_comments_id);
    // user_id and created_by are plain integers and are never null, so a body built without them
    // sends 0.
    json["user_id"] = user_id;
    json["is_activity_hug"] = write(is_activity_hug);
    json["is_activity_helpful"] = write(is_activity_helpful);
    json["created_date"] = write(created_date);
    json["created_by"] = created_by;
    return json;
}

} // namespace requesthugandhelp
