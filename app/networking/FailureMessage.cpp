/*
 * Turns a failure, held as an exception_ptr, into the sentence the user reads or the text the log
 * gets. forUser first asks isUnreadableAnswer, then maps timeouts, application failures and three
 * Firebase codes to fixed sentences, and anything else, null included, to somethingWentWrong.
 * details keeps the exception's own text, masked, for diagnostics, and log writes it as a warning
 * after its context.
 */
#include "networking/FailureMessage.h"

#include "global/Diagnostics.h"
#include "global/FormatException.h"
#include "model/JsonModel.h"
#include "networking/AnswerTooLargeError.h"
#include "networking/AppException.h"
#include "networking/RequestTimeoutError.h"
#include "networking/TextDecodingError.h"
#include "networking/TransportError.h"
#include "platform/api/FirebaseException.h"

#include <QDebug>

bool FailureMessage::isUnreadableAnswer(std::exception_ptr error)
{
    if (!error)
        return false;
    // Rethrowing and catching is how the pointer's exception type is tested; any type not listed
    // falls through to false.
    try {
        std::rethrow_exception(error);
    } catch (const AnswerTooLargeError &) {
        return true;
    } catch (const TextDecodingError &) {
        return true;
    } catch (const JsonTypeError &) {
        return true;
    } catch (const FormatException &) {
        return true; // a value of the answer in a form that cannot be read
    } catch (const Json::exception &) {
        return true; // not JSON, or JSON of another shape
    } catch (...) {
    }
    return false;
}

const QString &FailureMessage::noAnswer()
{
    return RequestTimeoutError::noAnswer;
}

QString FailureMessage::forUser(std::exception_ptr error)
{
    if (isUnreadableAnswer(error))
        return unreadableAnswer;
    try {
        // A null error skips the rethrow and ends at somethingWentWrong.
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestTimeoutError &) {
        // Caught before the other kinds, so a timeout, and an AnswerLostError since it derives
        // from this type, gets the no-answer sentence rather than its own text.
        return noAnswer();
    } catch (const TransportError &exception) {
        // Any other transport failure leaves the handler and ends at somethingWentWrong.
        if (exception.code() == QNetworkReply::TimeoutError)
            return noAnswer();
    } catch (const AppException &exception) {
        return exception.toString();
    } catch (const FirebaseException &exception) {
        // Its text is "[code] message"; the user reads what to do.
        if (exception.code() == QLatin1String("invalid-verification-code"))
            return wrongCode;
        // Firebase codes other than these three fall through to somethingWentWrong.
        if (exception.code() == QLatin1String("network-request-failed"))
            return confirmationUnreachable;
        if (exception.code() == QLatin1String("timeout"))
            return confirmationMayHaveArrived;
    } catch (...) {
    }
    return somethingWentWrong;
}

QString FailureMessage::details(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("no failure");
    try {
        std::rethrow_exception(error);
    } catch (const AppException &exception) {
        return exception.toString();
    } catch (const std::exception &exception) {
        const QString message = Diagnostics::maskedText(QString::fromUtf8(exception.what()));
        // The text is masked before it reaches the log; the same unreadable-answer test as forUser
        // labels parser and decoding failures.
        return isUnreadableAnswer(error) ? QStringLiteral("unreadable answer: ") + message : message;
    } catch (...) {
    }
    return QStringLiteral("an unknown failure");
}

void FailureMessage::log(const char *context, std::exception_ptr error)
{
    qWarning().noquote() << context << details(error);
}
