#include "global/OnDemandLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {

QString codeFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&OnDemandLibrary::path), &info) && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString OnDemandLibrary::path(const QString &name)
{
    static const QString folder = codeFolder();
    return folder + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

QFunctionPointer OnDemandLibrary::entry(const QString &name, const char *symbol)
{
    QLibrary library(path(name));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qWarning().noquote() << "Cannot load" << library.fileName() << "-" << library.errorString();
        return nullptr;
    }
    const QFunctionPointer function = library.resolve(symbol);
    if (!function)
        qWarning().noquote() << library.fileName() << "has no" << symbol << "-" << library.errorString();
    return function;
}
