/*
 * Static helpers that turn server fields and request failures into the texts the chat and notes
 * pages show and log. Times that cannot be parsed become empty, and failures become alert
 * sentences.
 */
#include "pages/chat/ChatTexts.h"

#include "global/DateConversions.h"
#include "global/DebugConsole.h"
#include "global/FormatException.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "networking/RequestFailure.h"

QString ChatTexts::localTime(const std::optional<QString> &serverTime, const QString &pattern)
{
    if (!serverTime || serverTime->isEmpty())
        return {};
    try {
        return setDateTimeUtcToLocal(*serverTime, pattern);
    } catch (const FormatException &) {
        return {};
    }
}

bool ChatTexts::isDoctor(const std::optional<QString> &userTypeName)
{
    // Ignores surrounding blanks and letter case, so " doctor " counts.
    return userTypeName && userTypeName->trimmed().compare(QLatin1String("Doctor"), Qt::CaseInsensitive) == 0;
}

QString ChatTexts::caption(const std::optional<QString> &userTypeName)
{
    return isDoctor(userTypeName) ? QStringLiteral("Doctor") : QString();
}

QString ChatTexts::refusal(const std::optional<QString> &message)
{
    return RefusedAnswer(message).toString();
}

QString ChatTexts::afterSending(const QString &fieldText, const QString &sent)
{
    // Example: the field holds "hello  world" and "hello" was sent, which gives "world". If the
    // field holds "hi", it is given back unchanged.
    if (!fieldText.startsWith(sent))
        return fieldText;
    qsizetype start = sent.size();
    while (start < fieldText.size() && fieldText.at(start).isSpace())
        ++start;
    return fieldText.mid(start);
}

int ChatTexts::characterCount(const QString &text)
{
    // Counts code points, so an emoji made of a surrogate pair counts as 1.
    return int(text.toUcs4().size());
}

void ChatTexts::logFailure(const char *what)
{
    qCDebug(lcDebugConsole).noquote() << what << "failed:" << FailureMessage::details(std::current_exception());
}

QString ChatTexts::sendFailure(const char *what)
{
    return RequestFailure::current(what).text;
}

QString ChatTexts::messageSendFailure(const char *what, bool &noAnswer)
{
    const RequestFailure failure = RequestFailure::current(what);
    noAnswer = failure.answerLost || failure.text == FailureMessage::noAnswer();
    return noAnswer ? mayHaveArrived() : failure.text;
}
