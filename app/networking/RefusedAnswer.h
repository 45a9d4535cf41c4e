#pragma once

// A load is answered only by an answer whose envelope carries code 1. Any
// other code, or an answer without its envelope, is the server's refusal: the
// load has failed as surely as a request that got no answer, and what it was
// to fill is never shown, or written, as empty. requireAnswered turns a
// refusal into a failure (RefusedAnswer), so that a load has one way to fail
// whatever went wrong; the user then reads the envelope's message, or a
// general sentence when it has none (FailureMessage::forUser gives an
// AppException's text as it is).
//
//     try {
//         const ResponseChat answer = requireAnswered(co_await repository.getchathistory());
//         show(answer);
//     } catch (...) {
//         showFailure(FailureMessage::forUser(std::current_exception()));
//     }

#include "networking/AppException.h"
#include "model/JsonModel.h"
#include "networking/FailureMessage.h"

#include <optional>
#include <string>

class RefusedAnswer : public AppException
{
public:
    explicit RefusedAnswer(const std::optional<QString> &message)
        : AppException(message && !message->trimmed().isEmpty() ? *message : FailureMessage::somethingWentWrong,
                       QString())
    {
    }
};

namespace refusedanswer_detail {

// An envelope's message as this program reads it: most envelopes type it,
// one keeps it as JSON (a string).
inline std::optional<QString> text(const std::optional<QString> &message)
{
    return message;
}

inline std::optional<QString> text(const std::optional<Json> &message)
{
    if (message && message->is_string())
        return QString::fromStdString(message->get<std::string>());
    return std::nullopt;
}

} // namespace refusedanswer_detail

// Whether an envelope's code is the server's yes: 1, the only one. Most
// envelopes type the code, one keeps it as JSON (1 as a number).
inline bool isAnsweredCode(const std::optional<qint64> &code)
{
    return code == 1;
}

inline bool isAnsweredCode(const std::optional<Json> &code)
{
    return code && code->is_number_integer() && code->get<qint64>() == 1;
}

// Whether the answer is the server's yes: an envelope with code 1. This is
// the one test of an answer's envelope; an answer without one is no yes.
template <typename Answer>
bool isAnswered(const Answer &answer)
{
    return answer.meta && isAnsweredCode(answer.meta->code);
}

// The answer when it carries an envelope, answered or refused; one without
// any (a send's answer that says nothing of it) throws RefusedAnswer, a
// failure like any other.
template <typename Answer>
Answer requireEnvelope(Answer answer)
{
    if (!answer.meta)
        throw RefusedAnswer(std::nullopt);
    return answer;
}

// The answer when it is answered; a refusal throws RefusedAnswer with the
// envelope's message.
template <typename Answer>
Answer requireAnswered(Answer answer)
{
    if (!isAnswered(answer))
        throw RefusedAnswer(answer.meta ? refusedanswer_detail::text(answer.meta->message) : std::nullopt);
    return answer;
}

// What the user reads for an answer that is not the server's yes: the
// envelope's message, or the general sentence.
template <typename Answer>
QString refusalText(const Answer &answer)
{
    return RefusedAnswer(answer.meta ? refusedanswer_detail::text(answer.meta->message) : std::nullopt).toString();
}
