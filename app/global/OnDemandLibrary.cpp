/*
 * Resolves entry points of on-demand libraries through OwnLibrary, unless a test has listed the
 * name as missing, and offers a variant that logs the failure instead of handing it back.
 */
#include "global/OnDemandLibrary.h"

#include "platform/api/OwnLibrary.h"

#include <QDebug>

QString OnDemandLibrary::path(const QString &name)
{
    return OwnLibrary::path(name);
}

namespace {

QStringList &onDemandPartsTakenAsMissing()
{
    static QStringList names;
    return names;
}

} // namespace

void OnDemandLibrary::treatAsMissing(const QStringList &names)
{
    onDemandPartsTakenAsMissing() = names;
}

QFunctionPointer OnDemandLibrary::entry(const QString &name, const char *symbol, QString *error)
{
    // Listed names fail here before any loading is tried, with a reason that still names the file
    // path.
    if (onDemandPartsTakenAsMissing().contains(name)) {
        if (error)
            *error = QStringLiteral("Cannot load ") + path(name) + QStringLiteral(" - taken as missing");
        return nullptr;
    }
    return OwnLibrary::entry(path(name), symbol, error);
}

QFunctionPointer OnDemandLibrary::entry(const QString &name, const char *symbol)
{
    QString error;
    const QFunctionPointer function = entry(name, symbol, &error);
    if (!function)
        qWarning().noquote() << error;
    return function;
}
