#include "global/RequestTime.h"

namespace {
const QString kLocalForm = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
}

QDateTime RequestTime::wholeSeconds(const QDateTime &moment)
{
    // Zone offsets are whole seconds, so dropping the milliseconds of the
    // instant truncates the local clock reading too.
    const qint64 msecs = moment.toMSecsSinceEpoch();
    const qint64 whole = msecs - (((msecs % 1000) + 1000) % 1000);
    return QDateTime::fromMSecsSinceEpoch(whole, Qt::LocalTime);
}

QString RequestTime::utcText(const QDateTime &moment)
{
    return wholeSeconds(moment).toUTC().toString(Qt::ISODateWithMs);
}

QString RequestTime::localText(const QDateTime &moment)
{
    return moment.toLocalTime().toString(kLocalForm);
}

QDateTime RequestTime::parseLocalText(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, kLocalForm);
    if (!parsed.isValid())
        return {};
    parsed.setTimeSpec(Qt::LocalTime);
    return parsed;
}
