/*
 * Converts one comment of a post's comment list: the comment itself, its writer's name, photo and
 * stage name, the hug and helpful counts, and the two selection markers.
 */
#include "model/response_comment/ViewCommentOfComment.h"

namespace response_comment {

ViewCommentOfComment ViewCommentOfComment::fromJson(const Json &json)
{
    using namespace JsonModel;
    // The name passed is the list key this record comes under, not the class name.
    requireObject(json, "view_commentOfComment");
    ViewCommentOfComment record;
    // The post is carried twice, as the integer community_con_id and the text community_con_uid.
    // The post bodies in requesthugandhelp use only the uid.
    record.community_con_id = readInt(json, "community_con_id");
    // This is the same key the comment mark bodies send, so this value can be passed straight into
    // RequestHugHelpInnerComment or RequestInnerCommentHug.
    record.conversation_comments_id = readInt(json, "conversation_comments_id");
    record.comment_date = readString(json, "comment_date");
    record.community_con_uid = readString(json, "community_con_uid");
    record.comment_content = readString(json, "comment_content");
    // Both the text and the GIF address are read. A GIF comment built by
    // ResquestExplorCommunityHugHelp::comment has an empty comment_content.
    record.gif_url = readString(json, "gif_url");
    record.user_id = readInt(json, "user_id");
    record.username = readString(json, "username");
    record.photo_url = readString(json, "photo_url");
    record.stage_name = readString(json, "stage_name");
    record.type = readString(json, "type");
    record.hugCount = readInt(json, "hugCount");
    record.helpfulCount = readInt(json, "helpfulCount");
    // isHelpSelected and isHugSelected are read as integers, not booleans, unlike the activity
    // flags of the request bodies.
    record.isHelpSelected = readInt(json, "isHelpSelected");
    record.isHugSelected = readInt(json, "isHugSelected");
    return record;
}

Json ViewCommentOfComment::toJson() const
{
    using JsonModel::write;
    // Writes all fifteen keys in the order they are read, so a record written here decodes back to
    // equal fields.
    Json json = Json::object();
    json["community_con_id"] = write(community_con_id);
    json["conversation_comments_id"] = write(conversation_comments_id);
    json["comment_date"] = write(comment_date);
    json["community_con_uid"] = write(community_con_uid);
    json["comment_content"] = write(comment_content);
    json["gif_url"] = write(gif_url);
    json["user_id"] = write(user_id);
    json["username"] = write(username);
    json["photo_url"] = write(photo_url);
    json["stage_name"] = write(stage_name);
    json["type"] = write(type);
    json["hugCount"] = write(hugCount);
    json["helpfulCount"] = write(helpfulCount);
    json["isHelpSelected"] = write(isHelpSelected);
    json["isHugSelected"] = write(isHugSelected);
    return json;
}

} // namespace response_comment
