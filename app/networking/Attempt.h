#pragma once

// A request awaited by a page: its answer, or the failure that ended it
// (RequestFailure: the user's sentence, and whether a send may have arrived
// all the same), never an exception. One way for every page to turn a
// failed request into what the user sees:
//
//     const auto sent = co_await Attempt<ResponseNote>::answered("The note was not saved:", repository.save(request));
//     if (!alive)
//         co_return;
//     if (!sent) {
//         emit alertRequested(sent.failure.text);
//         if (sent.failure.answerLost)
//             co_await reload(); // before the user can save again
//         co_return;
//     }
//
// of() takes any answer, or what its check lets through; answered() takes
// only the server's yes (code 1) and turns a refusal into a failure whose
// text is the server's word (requireAnswered), so that a request has one way
// to fail. `what` heads the
// details in the debug console.

#include "networking/RefusedAnswer.h"
#include "networking/RequestFailure.h"

#include <QCoroTask>

#include <optional>
#include <utility>

template <typename Answer>
class Attempt
{
public:
    std::optional<Answer> answer;
    RequestFailure failure;

    explicit operator bool() const { return answer.has_value(); }
    Answer &operator*() { return *answer; }
    const Answer &operator*() const { return *answer; }
    Answer *operator->() { return &*answer; }
    const Answer *operator->() const { return &*answer; }

    // What a page takes of an answer: all of it (none), only one with an
    // envelope (requireEnvelope) or only the server's yes (requireAnswered);
    // what it refuses throws, and fails the attempt.
    using Check = Answer (*)(Answer);

    static QCoro::Task<Attempt> of(const char *what, QCoro::Task<Answer> request, Check check = nullptr)
    {
        Attempt attempt;
        try {
            Answer answer = co_await std::move(request);
            attempt.answer = check ? check(std::move(answer)) : std::move(answer);
        } catch (...) {
            attempt.failure = RequestFailure::current(what);
        }
        co_return attempt;
    }

    static QCoro::Task<Attempt> answered(const char *what, QCoro::Task<Answer> request)
    {
        return of(what, std::move(request), &requireAnswered<Answer>);
    }
};
