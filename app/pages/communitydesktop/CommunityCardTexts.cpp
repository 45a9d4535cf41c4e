/*
 * Pure functions that turn optional record fields into the strings the community cards show. A
 * missing count becomes 0 and a missing text becomes empty. Dates are converted to local time but
 * fall back to the server's text when conversion throws. The assistant is recognised by comparing
 * names with assistantName.
 */
#include "pages/communitydesktop/CommunityCardTexts.h"

#include "global/DateConversions.h"
#include "global/DirectionControls.h"
#include "widgets/PlainLabel.h"

#include <exception>

namespace {

// A missing or empty text is returned as is, without conversion; a conversion that throws yields
// the raw server text.
QString localDate(const std::optional<QString> &utcText, const QString &pattern)
{
    const QString text = utcText.value_or(QString());
    if (text.isEmpty())
        return text;
    try {
        return setDateTimeUtcToLocal(text, pattern);
    } catch (const std::exception &) {
        return text;
    }
}

// A missing count shows as "0".
QString count(const std::optional<qint64> &value)
{
    return QString::number(value.value_or(0));
}

} // namespace

QString CommunityCardTexts::postRole(const explorcommunity::CommunityPostFields &post)
{
    // A missing is_admin counts as false; an administrator is a doctor even when named as the
    // assistant.
    if (post.is_admin == true)
        return QStringLiteral("Doctor -");
    return post.name == assistantName ? QStringLiteral("AI assistant") : QStringLiteral("Patient -");
}

QString CommunityCardTexts::postStage(const explorcommunity::CommunityPostFields &post, bool topicCard)
{
    // For the assistant: nothing in a topic card, ". " everywhere else.
    if (post.name == assistantName)
        return topicCard ? QString() : QStringLiteral(". ");
    return isolatedText(post.stage_name.value_or(QString())) + QStringLiteral(" . ");
}

QString CommunityCardTexts::commentRole(const ViewCommentOfComment &comment)
{
    return comment.username == assistantName ? QStringLiteral("AI assistant") : QStringLiteral("Patient -");
}

QString CommunityCardTexts::commentStage(const ViewCommentOfComment &comment)
{
    if (comment.username == assistantName)
        return QStringLiteral(". ");
    return isolatedText(comment.stage_name.value_or(QString())) + QStringLiteral(" . ");
}

QString CommunityCardTexts::longDate(const std::optional<QString> &utcText)
{
    return localDate(utcText, QStringLiteral("EEEE, d MMM yyyy hh:mm a"));
}

QString CommunityCardTexts::shortDate(const std::optional<QString> &utcText)
{
    return localDate(utcText, QStringLiteral("HH:mm d MMM yyyy"));
}

QString CommunityCardTexts::feedCommentCount(const std::optional<qint64> &value)
{
    return count(value) + QStringLiteral("  comments ");
}

QString CommunityCardTexts::commentsLink(const std::optional<qint64> &value, const QString &previousText)
{
    const qint64 n = value.value_or(0);
    // Example: 2 gives " comments (2  of 2)", and 5 gives previousText followed by "4)". Zero or a
    // negative count gives an empty text.
    if (n == 1 || n == 2)
        return QStringLiteral(" comments (%1  of %1)").arg(n);
    if (n >= 3)
        return previousText + QString::number(n - 1) + QStringLiteral(")");
    return QString();
}

QString CommunityCardTexts::hugLabel(const std::optional<qint64> &value)
{
    return QStringLiteral("Hug(") + count(value) + QStringLiteral(")");
}

QString CommunityCardTexts::helpfulLabel(const std::optional<qint64> &value)
{
    return QStringLiteral("Helpful(") + count(value) + QStringLiteral(")");
}

QString CommunityCardTexts::commentLabel(const std::optional<qint64> &value)
{
    return QStringLiteral("Comment(") + count(value) + QStringLiteral(")");
}

bool CommunityCardTexts::isLongComment(const QString &text)
{
    // Counts UTF-16 code units: 30 is long, 29 is short.
    return text.size() >= longCommentLength;
}

QString CommunityCardTexts::notificationTitle(const NotificationExploreCommunity &notification)
{
    QString title = notification.community_con_title.value_or(QString());
    // Only the adjacent pair of opening and closing double quotation marks is removed, and only
    // when a GIF is present.
    if (!notification.gif_url.value_or(QString()).isEmpty())
        title.remove(QStringLiteral("\u201C\u201D"));
    return withStrayDirectionControlsNeutralised(title);
}

QString CommunityCardTexts::topicName(const QString &name)
{
    // Example: a 250-character name becomes its first 199 characters plus an ellipsis, 200 in all;
    // a 200-character name stays whole.
    if (name.size() <= topicNameLength)
        return name;
    return name.left(topicNameLength - 1) + QChar(0x2026);
}

bool CommunityCardTexts::showsBadge(const QString &count)
{
    // Only an empty text or exactly "0" hides the badge.
    return !count.isEmpty() && count != QStringLiteral("0");
}
