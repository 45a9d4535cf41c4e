#pragma once

// The time forms of the reading, sedentary and chat requests: the local clock
// truncated to whole seconds, sent in UTC as ISO 8601 with ".000Z", and kept
// locally as "yyyy-MM-ddTHH:mm:ss" text in local time.

#include <QDateTime>
#include <QString>

class RequestTime
{
public:
    RequestTime() = delete;

    // The moment in local time with its milliseconds dropped.
    static QDateTime wholeSeconds(const QDateTime &moment);
    // "2024-03-05T09:41:07.000Z": the moment truncated to whole seconds, in UTC.
    static QString utcText(const QDateTime &moment);
    // "2024-03-05T10:41:07": the moment's local time, whole seconds.
    static QString localText(const QDateTime &moment);
    // Reads localText's form back as a local time; an invalid QDateTime when
    // the text has another form or names no such time.
    static QDateTime parseLocalText(const QString &text);
};
