#pragma once

// The assistant's replies in the community feed. The assistant is an account
// of the back end (the ULVO_ASSISTANT_ACCOUNT_ID setting) whose comments the
// client writes: it sends a post's content to the assistant service
// ("createchatcomment") and posts a reply longer than five characters as a
// comment of that account.
//
// The tasks belong to this application-wide object, not to the feed page:
// they run on after the page has closed, change nothing on it and show
// nothing; the reply shows up at the next load of the post's comments. Every
// failure ends a task silently (a line on the debug console). At most one
// task runs per post at a time: a check asked for while another task for the
// same post is under way is dropped, so two quick comments make one reply.

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <optional>

class CommunityAssistant
{
public:
    static CommunityAssistant &instance();

    // The assistant's account id; none when the setting is not a number.
    static std::optional<qint64> accountId();

    // Answers a new post: sends its content to the assistant service and
    // posts the reply on the post `postUid`.
    QCoro::Task<> addZelquinDirect(QString postUid, QString content);

    // Makes sure the assistant has answered post `postId`: reads the post and
    // its comments and, unless one of them is the assistant's, answers the
    // post's content as addZelquinDirect does. Dropped while another task for
    // the post runs.
    QCoro::Task<> addZelquinComment(QString postUid, qint64 postId);

    // Whether a task for the post is under way.
    bool isBusy(const QString &postUid) const { return m_busy.contains(postUid); }
    // Whether no task is under way.
    bool isIdle() const { return m_busy.isEmpty(); }
    // Checks and answers started so far (dropped ones not counted).
    int tasksStarted() const { return m_tasksStarted; }

private:
    CommunityAssistant() = default;

    // Asks the assistant service and posts a reply of more than five
    // characters; false when nothing was posted.
    QCoro::Task<bool> answer(QString postUid, QString content);

    QSet<QString> m_busy;
    int m_tasksStarted = 0;
};
