#pragma once

// What a request that ended without an answer means for the user, taken in
// its catch block: the sentence the user reads (FailureMessage::forUser), and
// whether the server may have done it all the same (AnswerLostError: a send
// that went out whole and whose answer was lost). Such a send is said to have
// maybe arrived, never to have failed, and its page loads again what it
// changes before the user can repeat it; where nothing shown can be loaded
// again, the sentence asks the user to look first. The details go to the
// debug console after `what`, masked.

#include <QString>

#include <exception>

class RequestFailure
{
public:
    static inline const QString mayHaveArrived =
        QStringLiteral("The server did not answer in time, so this may have been done all the same. "
                       "Check before you try again.");

    // The failure being handled (std::current_exception()), logged.
    static RequestFailure current(const char *what);
    static RequestFailure of(const char *what, std::exception_ptr error);
    // Whether `error` is a send whose answer was lost.
    static bool isAnswerLost(std::exception_ptr error);

    // What the user reads.
    QString text;
    // The server may have done it: load again what it changes.
    bool answerLost = false;
};
