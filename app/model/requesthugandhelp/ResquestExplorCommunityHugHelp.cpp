/*
 * Builds and encodes post activity bodies. comment and mark both start from the shared activity
 * helper and then set the three activity flags that tell them apart. A comment has only
 * is_activity_commented true; a mark has exactly one of is_activity_hug and is_activity_helpful
 * true.
 */
#include "model/requesthugandhelp/ResquestExplorCommunityHugHelp.h"

namespace requesthugandhelp {

namespace {

// Fills the fields that every post activity shares. The acting user is both user_id and
// created_by, and the constant fields match what toJson writes for them anyway.
ResquestExplorCommunityHugHelp activity(QString postUid, qint64 userId, QString createdDate)
{
    ResquestExplorCommunityHugHelp request;
    request.community_con_uid = std::move(postUid);
    request.user_id = userId;
    request.created_by = userId;
    request.is_activity_date = true;
    request.is_activity_view = false;
    request.conversation_comments_id = 0;
    request.created_date = std::move(createdDate);
    return request;
}

} // namespace

ResquestExplorCommunityHugHelp ResquestExplorCommunityHugHelp::comment(QString postUid, qint64 writer,
                                                                       QString createdDate, QString text,
                                                                       QString gifUrl)
{
    ResquestExplorCommunityHugHelp request = activity(std::move(postUid), writer, std::move(createdDate));
    request.is_activity_hug = false;
    request.is_activity_helpful = false;
    request.is_activity_commented = true;
    // A non-empty GIF address wins. With gifUrl "x.gif" and text "hi", comment_content becomes an
    // empty string and gif_url is "x.gif". With an empty gifUrl the text is kept and gif_url holds
    // an empty string, which is set rather than unset.
    const bool gif = !gifUrl.isEmpty();
    request.comment_content = gif ? QString() : std::move(text);
    request.gif_url = gif ? std::move(gifUrl) : QString();
    return request;
}

ResquestExplorCommunityHugHelp ResquestExplorCommunityHugHelp::mark(QString postUid, qint64 userId,
                                                                    QString createdDate, bool hug)
{
    ResquestExplorCommunityHugHelp request = activity(std::move(postUid), userId, std::move(createdDate));
    // hug true gives is_activity_hug true and is_activity_helpful false, and hug false gives the
    // reverse. comment_content and gif_url stay unset.
    request.is_activity_hug = hug;
    request.is_activity_helpful = !hug;
    request.is_activity_commented = false;
    return request;
}

Json ResquestExplorCommunityHugHelp::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["community_con_uid"] = write(community_con_uid);
    json["user_id"] = user_id;
    json["is_activity_date"] = true;
    json["is_activity_view"] = false;
    json["is_activity_hug"] = write(is_activity_hug);
    json["is_activity_helpful"] = write(is_activity_helpful);
    json["is_activity_commented"] = write(is_activity_commented);
    json["conversation_comments_id"] = 0;
    json["created_date"] = write(created_date);
    json["created_by"] = created_by;
    json["comment_content"] = write(comment_content);
    json["gif_url"] = write(gif_url);
    return json;
}

} // namespace requesthugandhelp
