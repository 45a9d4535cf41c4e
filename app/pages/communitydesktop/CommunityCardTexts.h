#pragma once

// The texts the feed's cards, comment cards, notification entries and bells
// show, made from the records alone (no widgets), so that they are the same
// everywhere and can be checked on their own.

#include "model/explorcommunity/CommunityPostFields.h"
#include "model/notification_model/NotificationExploreCommunity.h"
#include "model/response_comment/ViewCommentOfComment.h"

#include <QString>

class CommunityCardTexts
{
public:
    CommunityCardTexts() = delete;

    // The assistant's display name and user name.
    static inline const QString assistantName = QStringLiteral("UlvoCarer");
    static constexpr int longCommentLength = 30;
    // Topic names longer than this are cut on chips and in the topic choice.
    static constexpr int topicNameLength = 200;

    // The role label of a post's author: "Doctor -" only for an
    // administrator, "AI assistant" for the assistant, else "Patient -".
    static QString postRole(const explorcommunity::CommunityPostFields &post);
    // The stage text after the role: "<stage> . ", or for the assistant ". "
    // in the post view and nothing in a topic card. The stage, a user's own
    // text, stands in an isolate: no direction mark in it reorders the date
    // that follows.
    static QString postStage(const explorcommunity::CommunityPostFields &post, bool topicCard);
    static QString commentRole(const ViewCommentOfComment &comment);
    static QString commentStage(const ViewCommentOfComment &comment);

    // "EEEE, d MMM yyyy hh:mm a" in local time (cards and comments); the
    // server's text unchanged when it cannot be read.
    static QString longDate(const std::optional<QString> &utcText);
    // "HH:mm d MMM yyyy" in local time (feed cards).
    static QString shortDate(const std::optional<QString> &utcText);

    // "<n>  comments " under a feed card.
    static QString feedCommentCount(const std::optional<qint64> &count);
    // The comments link of a post with `count` comments: " comments (n  of
    // n)" for 1 or 2, previousText + (n - 1) + ")" for 3 or more, else empty.
    static QString commentsLink(const std::optional<qint64> &count, const QString &previousText);

    static QString hugLabel(const std::optional<qint64> &count);
    static QString helpfulLabel(const std::optional<qint64> &count);
    static QString commentLabel(const std::optional<qint64> &count);

    // A comment of 30 characters or more is cut with "See more".
    static bool isLongComment(const QString &text);
    // The text of a notification entry: with a GIF, its title loses every
    // pair of an opening and a closing double quotation mark side by side.
    // The server writes a member's name and a post's title into it, so the
    // direction controls that would reach past them are neutralised
    // (withStrayDirectionControlsNeutralised).
    static QString notificationTitle(const NotificationExploreCommunity &notification);

    // A topic's name as a chip or the topic choice shows it: a name from the
    // server of any length is cut to topicNameLength characters.
    static QString topicName(const QString &name);

    // Whether the bell shows its badge for this count text.
    static bool showsBadge(const QString &count);
};
