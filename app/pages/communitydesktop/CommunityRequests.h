#pragma once

// How the explore-community page's states await their requests: a failure is
// written to the debug console and gives no answer (and, when asked for, the
// sentence that tells the user); a load gives the answer only when the
// server said yes. Also the kinds of the page's alerts for what loads or is
// sent many at a time.

#include "networking/Attempt.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace CommunityRequests {

// (A failure of the REST client says what happened in what(); a parse
// error may quote a piece of the answer, which is masked.)
void logFailure(const char *what, const std::exception &error);

// Awaits a request; a failure is written to the debug console and gives none
// (and, when asked for, the sentence that tells the user).
template <typename Answer>
QCoro::Task<std::optional<Answer>> attempt(const char *what, QCoro::Task<Answer> request,
                                           QString *failure = nullptr)
{
    // (A send whose answer was lost says it may have arrived: RequestFailure.)
    Attempt<Answer> attempted = co_await Attempt<Answer>::of(what, std::move(request));
    if (!attempted && failure)
        *failure = attempted.failure.text;
    co_return std::move(attempted.answer);
}

// Awaits a load: the answer when the server said yes (code 1), else the
// failure's text for the user, a refusal included (RefusedAnswer.h); a
// failure is written to the debug console.
template <typename Answer>
struct Loaded
{
    std::optional<Answer> answer;
    QString failure;
};

template <typename Answer>
QCoro::Task<Loaded<Answer>> attemptLoad(const char *what, QCoro::Task<Answer> request)
{
    Attempt<Answer> attempted = co_await Attempt<Answer>::answered(what, std::move(request));
    co_return Loaded<Answer>{std::move(attempted.answer), std::move(attempted.failure.text)};
}

template <typename Answer>
bool answerSucceeded(const Answer &answer)
{
    return isAnswered(answer);
}

template <typename Answer>
std::optional<QString> messageOf(const Answer &answer)
{
    return answer.meta ? answer.meta->message : std::nullopt;
}

// The kinds of the page's alerts for what loads or is sent many at a time:
// one alert of each kind is shown at a time. A topic's posts ask for their
// comments together, and a server that refuses each of them with a message
// of its own (a reference number) would stack an alert per post.
namespace alertKind {
inline const QString comments = QStringLiteral("feed: comments");
inline const QString topics = QStringLiteral("feed: topics");
inline const QString notificationCount = QStringLiteral("feed: notification count");
inline const QString notifications = QStringLiteral("feed: notifications");
inline const QString notificationsSeen = QStringLiteral("feed: notifications seen");
inline const QString marks = QStringLiteral("feed: marks");
} // namespace alertKind

} // namespace CommunityRequests
