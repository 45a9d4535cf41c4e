#include "platform/linux/PlatformServicesLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>

const PlatformServicesLibrary *PlatformServicesLibrary::instance()
{
    static const PlatformServicesLibrary *const library = []() -> const PlatformServicesLibrary * {
        QLibrary file(QCoreApplication::applicationDirPath() + QStringLiteral("/libUlvoPlatformServices.so"));
        file.setLoadHints(QLibrary::PreventUnloadHint);
        using Entry = const PlatformServicesLibrary *(*)();
        const auto entry = reinterpret_cast<Entry>(file.resolve("ulvo_platform_services"));
        if (!entry) {
            qWarning().noquote() << "Cannot load the platform services' library:" << file.errorString();
            return nullptr;
        }
        return entry();
    }();
    return library;
}
