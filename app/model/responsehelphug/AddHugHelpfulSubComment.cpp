/*
 * Converts the activity record returned for a hug or helpful mark on a comment between JSON and 12
 * optional fields. fromJson checks for an object and reads each key by name. toJson writes every
 * field back under the same keys, in the same order.
 */
#include "model/responsehelphug/AddHugHelpfulSubComment.h"

namespace responsehelphug {

AddHugHelpfulSubComment AddHugHelpfulSubComment::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "add_Hug_helpful_Sub_Comment");
    AddHugHelpfulSubComment record;
    // This record's id key is conversationcomments_activity_id, not the activity_id used by the
    // post-level record.
    record.conversationcomments_activity_id = readInt(json, "conversationcomments_activity_id");
    record.conversation_comments_id = readInt(json, "conversation_comments_id");
    record.user_id = readInt(json, "user_id");
    // Only the hug and helpful flags exist here. No view, date or comment flag is read for a
    // comment's activity.
    record.is_activity_hug = readBool(json, "is_activity_hug");
    record.is_activity_helpful = readBool(json, "is_activity_helpful");
    record.created_date = readString(json, "created_date");
    record.created_by = readInt(json, "created_by");
    record.updated_date = readString(json, "updated_date");
    record.updated_by = readInt(json, "updated_by");
    record.deleted_date = readString(json, "deleted_date");
    record.deleted_by = readInt(json, "deleted_by");
    // comment_content is read as text, and unlike the post-level record no gif_url key is read.
    record.comment_content = readString(json, "comment_content");
    return record;
}

Json AddHugHelpfulSubComment::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written even when unset, so the output always has all 12 keys.
    json["conversationcomments_activity_id"] = write(conversationcomments_activity_id);
    json["conversation_comments_id"] = write(conversation_comments_id);
    json["user_id"] = write(user_id);
    json["is_activity_hug"] = write(is_activity_hug);
    json["is_activity_helpful"] = write(is_activity_helpful);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = write(deleted_by);
    json["comment_content"] = write(comment_content);
    return json;
}

} // namespace responsehelphug
