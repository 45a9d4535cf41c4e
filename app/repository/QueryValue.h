#pragma once

#include <QString>
#include <QUrl>

// A value for a request's query string, percent-encoded so that blanks, "&",
// "=", "#" and non-ASCII text stay one value.
inline QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
