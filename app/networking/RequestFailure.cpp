/*
 * Turns a caught request failure into what the user reads. It logs the details, then uses the
 * may-have-arrived sentence for an AnswerLostError and FailureMessage::forUser's text for anything
 * else.
 */
#include "networking/RequestFailure.h"

#include "global/DebugConsole.h"
#include "networking/AnswerLostError.h"
#include "networking/FailureMessage.h"

#include <QDebug>

bool RequestFailure::isAnswerLost(std::exception_ptr error)
{
    if (!error)
        return false;
    // Rethrowing is the only way to test an exception_ptr's type; any other exception counts as
    // not lost.
    try {
        std::rethrow_exception(error);
    } catch (const AnswerLostError &) {
        return true;
    } catch (...) {
    }
    return false;
}

RequestFailure RequestFailure::current(const char *what)
{
    return of(what, std::current_exception());
}

RequestFailure RequestFailure::of(const char *what, std::exception_ptr error)
{
    qCDebug(lcDebugConsole).noquote() << what << FailureMessage::details(error);
    RequestFailure failure;
    failure.answerLost = isAnswerLost(error);
    failure.text = failure.answerLost ? mayHaveArrived : FailureMessage::forUser(error);
    return failure;
}
