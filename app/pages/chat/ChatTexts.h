#pragma once

// Texts that the chat pages and the notes page derive from the server's
// records.

#include <QString>

#include <optional>

class ChatTexts
{
public:
    ChatTexts() = delete;

    // A server time (UTC, "yyyy-MM-ddTHH:mm:ss") in local time with the
    // pattern; empty when there is no time or it has another form.
    static QString localTime(const std::optional<QString> &serverTime, const QString &pattern);
    // The time under a message: "HH:mm".
    static QString messageTime(const std::optional<QString> &serverTime)
    {
        return localTime(serverTime, QStringLiteral("HH:mm"));
    }

    // Whether an author's user type names a doctor.
    static bool isDoctor(const std::optional<QString> &userTypeName);
    // The caption under an author's name: "Doctor" for a doctor, else nothing.
    static QString caption(const std::optional<QString> &userTypeName);

    // What an alert says for a refused request: the server's message, or the
    // program's general sentence when it sent none.
    static QString refusal(const std::optional<QString> &message);

    // From a catch block: the failure that ended a sequence to the debug
    // console; a decoding error only by its kind, since its text may quote
    // what people wrote.
    static void logFailure(const char *what);
    // From a catch block of a request the user sent (a message, a note):
    // logs the failure and gives what the alert says (RequestFailure's
    // sentence for it: one whose answer was lost may have arrived).
    static QString sendFailure(const char *what);
    // The same for a chat message. A send that got no answer in time may
    // still have reached the server, which stores it all the same: the
    // alert says so (noAnswer then tells the caller), so that the user looks
    // before sending it again.
    static QString messageSendFailure(const char *what, bool &noAnswer);
    static QString mayHaveArrived()
    {
        return QStringLiteral("The server did not answer in time, so your message may have arrived all the same. "
                              "Check the conversation before you send it again.");
    }

    // What a message field holds once the text it held at "Send" has gone:
    // nothing when it still holds just that, what was typed after it (without
    // the blanks at its start) when it begins with it, else what it holds.
    static QString afterSending(const QString &fieldText, const QString &sent);
    // The number of characters (not UTF-16 units) of a text.
    static int characterCount(const QString &text);
};
