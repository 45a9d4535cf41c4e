#pragma once

// One output of a bloc: the stream its page listens to and the fetches that
// publish on it. A fetch publishes LOADING with the bloc's text at once, then
// COMPLETED with the request's answer when its envelope's code is 1, or ERROR
// with the failure's plain sentence (errorText; the details go to the
// diagnostic output): a refusal (another code, no envelope) fails like a
// request that got no answer, so that a list never shows a refusal as empty
// (RefusedAnswer.h). It never raises to its caller.
//
// Fetches are neither queued nor cancelled, but a result whose fetch has
// been overtaken by a later fetch on the same channel is dropped: the stream
// ends on the answer of the latest question asked, whatever order the
// answers come back in.
//
// Like the streams it is a handle: a fetch keeps copies of what it needs, so
// a bloc dropped while its request runs leaves nothing dangling behind.
//
//     BlocChannel<ResponseGetUser, SingleListenerStream> m_user;
//     m_user.fetch(QStringLiteral("Fetching User Details"),
//                  [repository = m_repository]() { return repository->getuser(...); });

#include "bloc/ReplayStream.h"
#include "bloc/SingleListenerStream.h"
#include "networking/ApiResponse.h"
#include "networking/ErrorText.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

template <typename Answer, template <typename> class Stream>
class BlocChannel
{
public:
    using Value = ApiResponse<Answer>;
    using Request = std::function<QCoro::Task<Answer>()>;

    Stream<Value> &stream() { return m_stream; }
    const Stream<Value> &stream() const { return m_stream; }

    QCoro::Task<> fetch(QString loadingText, Request request)
    {
        Stream<Value> stream = m_stream;
        const std::shared_ptr<quint64> latest = m_latest;
        const quint64 turn = ++*latest;
        stream.add(Value::loading(std::move(loadingText)));
        std::optional<Value> result;
        try {
            result.emplace(Value::completed(requireAnswered(co_await request())));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            FailureMessage::log("A request of the page failed:", error);
            result.emplace(Value::error(errorText(error)));
        }
        if (*latest == turn)
            stream.add(std::move(*result));
    }

    // Fetches started so far.
    quint64 fetchCount() const { return *m_latest; }

private:
    Stream<Value> m_stream;
    std::shared_ptr<quint64> m_latest = std::make_shared<quint64>(0);
};
