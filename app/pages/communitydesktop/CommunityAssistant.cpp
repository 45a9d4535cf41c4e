/*
 * Runs the assistant's reply tasks as coroutines on one application-wide object. Each public task
 * first drops itself if its post is busy; otherwise a BusyMark puts the post's uid into m_busy for
 * the whole task. The direct task answers the given content. The comment task first reads the post
 * and its comments. Both end in answer, which asks the service and posts the reply, and every
 * exception is swallowed in the public tasks.
 */
#include "pages/communitydesktop/CommunityAssistant.h"

#include "global/Clock.h"
#include "global/RequestTime.h"
#include "global/Settings.h"
#include "model/JsonModel.h"
#include "networking/AssistantClient.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "repository/ExplorCommunityRepository.h"

#include <exception>

namespace {

// Replies shorter than six characters are dropped: five characters posts nothing, six are posted.
const QString kCommentPath = QStringLiteral("createchatcomment");
constexpr int kShortestReply = 6;

// Marks a post busy for the life of a task.
class BusyMark
{
public:
    // Inserts on construction and removes on destruction. That also happens after a co_return or a
    // caught exception, since the mark lives in the coroutine frame. Copies are deleted so the uid
    // cannot be removed twice.
    BusyMark(QSet<QString> &busy, QString uid)
        : m_busy(busy)
        , m_uid(std::move(uid))
    {
        m_busy.insert(m_uid);
    }
    ~BusyMark() { m_busy.remove(m_uid); }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    QSet<QString> &m_busy;
    QString m_uid;
};

} // namespace

CommunityAssistant &CommunityAssistant::instance()
{
    static CommunityAssistant assistant;
    return assistant;
}

std::optional<qint64> CommunityAssistant::accountId()
{
    bool ok = false;
    // Trimmed before parsing, so surrounding spaces are accepted; an empty or non-numeric setting
    // gives nullopt.
    const qint64 id = Settings::assistantAccountId().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<> CommunityAssistant::addZelquinDirect(QString postUid, QString content)
{
    // The check and the mark come before the first co_await, so a second call for the same post
    // made while this one waits sees it busy.
    if (isBusy(postUid))
        co_return;
    BusyMark mark(m_busy, postUid);
    // Counted only after the busy check passes, so dropped calls are not counted.
    ++m_tasksStarted;
    try {
        co_await answer(postUid, content);
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
}

QCoro::Task<> CommunityAssistant::addZelquinComment(QString postUid, qint64 postId)
{
    if (isBusy(postUid))
        co_return;
    BusyMark mark(m_busy, postUid);
    ++m_tasksStarted;
    try {
        const std::optional<qint64> assistant = accountId();
        ExplorCommunityRepository repository;
        const ResponseViewTag post = co_await repository.tagViewExplorCommunity(QString::number(postId));
        if (!isAnswered(post))
            co_return;
        const ResponseInnerComment comments = co_await repository.tagInnerComment(QString::number(postId));
        // Any comment by the assistant ends the task. Without an account id the scan is skipped,
        // and answer then returns false without posting.
        if (isAnswered(comments) && comments.view_commentOfComment && assistant) {
            for (const ViewCommentOfComment &comment : *comments.view_commentOfComment)
                if (comment.user_id == assistant)
                    co_return;
        }
        // Only the first entry's content is answered; an empty or missing list answers nothing.
        if (!post.exploreCommunityList || post.exploreCommunityList->empty())
            co_return;
        co_await answer(postUid, post.exploreCommunityList->front().community_con_content.value_or(QString()));
    } catch (const std::exception &) {
        // Nothing is shown for a failure here.
    }
}

QCoro::Task<bool> CommunityAssistant::answer(QString postUid, QString content)
{
    // The time is taken before the service call, so the comment carries the moment asking began.
    const QDateTime now = Clock::now();
    const std::optional<qint64> assistant = accountId();
    if (!assistant)
        co_return false;
    Json body = Json::object();
    body["inputData"] = content.toStdString();
    AssistantClient client;
    const QString reply = co_await client.post(kCommentPath, body);
    if (reply.size() < kShortestReply)
        co_return false;

    ExplorCommunityRepository repository;
    co_await repository.addComment(
        ResquestExplorCommunityHugHelp::comment(postUid, *assistant, RequestTime::utcText(now), reply, QString()));
    co_return true;
}
