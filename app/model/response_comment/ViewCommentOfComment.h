#pragma once

#include "model/JsonModel.h"

namespace response_comment {

// A comment on a post: text, or a GIF or sticker (empty text).
class ViewCommentOfComment
{
public:
    std::optional<qint64> community_con_id; // the post it belongs to
    std::optional<qint64> conversation_comments_id;
    std::optional<QString> comment_date;
    std::optional<QString> community_con_uid;
    std::optional<QString> comment_content; // empty for a GIF comment
    std::optional<QString> gif_url; // empty for a text comment
    std::optional<qint64> user_id;
    std::optional<QString> username; // "UlvoCarer" marks the assistant
    std::optional<QString> photo_url;
    std::optional<QString> stage_name;
    std::optional<QString> type; // carried, never used
    std::optional<qint64> hugCount;
    std::optional<qint64> helpfulCount;
    std::optional<qint64> isHelpSelected;
    std::optional<qint64> isHugSelected;

    static ViewCommentOfComment fromJson(const Json &json);
    // All 15 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace response_comment

using response_comment::ViewCommentOfComment;
