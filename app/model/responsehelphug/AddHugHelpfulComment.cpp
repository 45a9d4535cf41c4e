/*
 * Converts the activity record returned for a post's hug, helpful mark or comment between JSON and
 * 17 optional fields. fromJson checks for an object and reads each key by name with an integer,
 * boolean or text reader. toJson writes all fields back under the same keys, in the same order.
 * The ids, flags, dates and comment text are held with no further checks.
 */
#include "model/responsehelphug/AddHugHelpfulComment.h"

namespace responsehelphug {

AddHugHelpfulComment AddHugHelpfulComment::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "add_Hug_helpful_Comment");
    AddHugHelpfulComment record;
    // activity_id, user_id and the *_by keys are integers, while community_con_uid is read as text
    // even though it names a post.
    record.activity_id = readInt(json, "activity_id");
    record.community_con_uid = readString(json, "community_con_uid");
    record.user_id = readInt(json, "user_id");
    // The five is_activity_* keys go through the boolean reader. The counterpart selections in
    // ViewCommentOfComment are integers, so the two types must not be mixed up when copying
    // values.
    record.is_activity_date = readBool(json, "is_activity_date");
    record.is_activity_view = readBool(json, "is_activity_view");
    record.is_activity_hug = readBool(json, "is_activity_hug");
    record.is_activity_helpful = readBool(json, "is_activity_helpful");
    record.is_activity_commented = readBool(json, "is_activity_commented");
    // conversation_comments_id is read as an integer id.
    record.conversation_comments_id = readInt(json, "conversation_comments_id");
    // The created, updated and deleted dates stay as the server's strings, with no date parsing.
    record.created_date = readString(json, "created_date");
    record.created_by = readInt(json, "created_by");
    record.updated_date = readString(json, "updated_date");
    record.updated_by = readInt(json, "updated_by");
    record.deleted_date = readString(json, "deleted_date");
    record.deleted_by = readInt(json, "deleted_by");
    // comment_content and gif_url share key names with ViewCommentOfComment, so the same text can
    // be moved between the two records.
    record.comment_content = readString(json, "comment_content");
    record.gif_url = readString(json, "gif_url");
    return record;
}

Json AddHugHelpfulComment::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Writing follows the read order. An unset field still produces its key.
    json["activity_id"] = write(activity_id);
    json["community_con_uid"] = write(community_con_uid);
    json["user_id"] = write(user_id);
    json["is_activity_date"] = write(is_activity_date);
    json["is_activity_view"] = write(is_activity_view);
    json["is_activity_hug"] = write(is_activity_hug);
    json["is_activity_helpful"] = write(is_activity_helpful);
    json["is_activity_commented"] = write(is_activity_commented);
    json["conversation_comments_id"] = write(conversation_comments_id);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = write(deleted_by);
    json["comment_content"] = write(comment_content);
    json["gif_url"] = write(gif_url);
    return json;
}

} // namespace responsehelphug
