#pragma once

// What a failed request tells the user, and what it writes to the diagnostic
// output. The user reads a plain sentence: "The server did not answer.
// Please try again." for a request that timed out (RequestTimeoutError, or a
// picture upload's TransportError of a time-out), the client's own failure
// texts (AppException, e.g. "Error During Communication: No Internet
// connection" when the connection failed) as they are, a sentence for each
// failure of the phone confirmation service that the user can act on (a
// wrong code, the service out of reach), "The server sent an answer that
// could not be read." for an answer that is too large, not text, not JSON or
// of the wrong shape, and a general sentence for anything else. The details
// (the kind of failure and its message, which may quote a piece of the
// answer, or the confirmation service's code) go to the diagnostic output
// only, with secrets masked.

#include <QString>

#include <exception>

class FailureMessage
{
public:
    FailureMessage() = delete;

    static inline const QString unreadableAnswer = QStringLiteral("The server sent an answer that could not be read.");
    static const QString &noAnswer();
    static inline const QString somethingWentWrong =
        QStringLiteral("Something went wrong. Please try again.");
    static inline const QString wrongCode =
        QStringLiteral("The code is not right. Check the SMS and try again.");
    static inline const QString confirmationUnreachable =
        QStringLiteral("The confirmation service cannot be reached. Please try again.");
    static inline const QString confirmationMayHaveArrived =
        QStringLiteral("The confirmation service did not answer in time, so it may have received your request all "
                       "the same. If an SMS code has come, enter it rather than asking for another.");

    // The sentence for the user.
    static QString forUser(std::exception_ptr error);
    // The details for the diagnostic output, masked.
    static QString details(std::exception_ptr error);
    // Writes the details to the diagnostic output after `context`.
    static void log(const char *context, std::exception_ptr error);
    // An answer that arrived but could not be read.
    static bool isUnreadableAnswer(std::exception_ptr error);
};
