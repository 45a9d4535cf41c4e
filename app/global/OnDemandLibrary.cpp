#include "global/OnDemandLibrary.h"

#include "platform/api/OwnLibrary.h"

#include <QDebug>

QString OnDemandLibrary::path(const QString &name)
{
    return OwnLibrary::path(name);
}

QFunctionPointer OnDemandLibrary::entry(const QString &name, const char *symbol, QString *error)
{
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
