#include "platform/api/OwnLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The loader's last error, without the file's name that it often begins with.
QString loaderReason(const QString &file)
{
    const char *text = dlerror();
    QString reason = text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown reason");
    const QString named = file + QStringLiteral(": ");
    if (reason.startsWith(named))
        reason.remove(0, named.size());
    return reason;
}

} // namespace

QString OwnLibrary::folder()
{
    static const QString own = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void *>(&OwnLibrary::folder), &info) && info.dli_fname && *info.dli_fname)
            return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
        return QCoreApplication::applicationDirPath();
    }();
    return own;
}

QString OwnLibrary::path(const QString &name)
{
    return folder() + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

QFunctionPointer OwnLibrary::entry(const QString &file, const char *symbol, QString *error)
{
    // The name as it is: QLibrary would try other prefixes and suffixes
    // after a failure and report the last of those names.
    const QByteArray name = QFile::encodeName(file);
    void *handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        if (error)
            *error = QStringLiteral("Cannot load %1 - %2").arg(file, loaderReason(file));
        return nullptr;
    }
    dlerror();
    const auto function = reinterpret_cast<QFunctionPointer>(dlsym(handle, symbol));
    if (!function && error)
        *error = QStringLiteral("%1 has no %2 - %3").arg(file, QString::fromLatin1(symbol), loaderReason(file));
    return function;
}
