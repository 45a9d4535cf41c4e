#pragma once

#include "model/JsonModel.h"

namespace requesthugandhelp {

// The body of a comment on a post, and of a hug or helpful mark on a post,
// told apart by the three activity flags. The writer always writes true,
// false and 0 for is_activity_date, is_activity_view and
// conversation_comments_id, whatever those fields hold.
class ResquestExplorCommunityHugHelp
{
public:
    std::optional<QString> community_con_uid;
    qint64 user_id = 0;
    std::optional<bool> is_activity_date;
    std::optional<bool> is_activity_view;
    std::optional<bool> is_activity_hug;
    std::optional<bool> is_activity_helpful;
    std::optional<bool> is_activity_commented;
    std::optional<qint64> conversation_comments_id;
    std::optional<QString> created_date;
    qint64 created_by = 0;
    std::optional<QString> comment_content;
    std::optional<QString> gif_url;

    // A comment of `writer` on the post: the text, or the GIF when
    // `gifUrl` is not empty (then the text is empty).
    static ResquestExplorCommunityHugHelp comment(QString postUid, qint64 writer, QString createdDate, QString text,
                                                  QString gifUrl);
    // A hug (or else a helpful mark) of `userId` on the post; no text, no GIF.
    static ResquestExplorCommunityHugHelp mark(QString postUid, qint64 userId, QString createdDate, bool hug);

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace requesthugandhelp

using requesthugandhelp::ResquestExplorCommunityHugHelp;
