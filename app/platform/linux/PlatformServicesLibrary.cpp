/*
 * Loads the services library on first use and caches the object its exported entry function
 * returns, or null after a warning.
 */
#include "platform/linux/PlatformServicesLibrary.h"

#include "platform/api/OwnLibrary.h"

#include <QDebug>

const PlatformServicesLibrary *PlatformServicesLibrary::instance()
{
    // Initialised once; a failed load stays cached as null.
    static const PlatformServicesLibrary *const library = []() -> const PlatformServicesLibrary * {
        QString error;
        using Entry = const PlatformServicesLibrary *(*)();
        const auto entry = reinterpret_cast<Entry>(
            OwnLibrary::entry(OwnLibrary::path(QStringLiteral("UlvoPlatformServices")), "ulvo_platform_services", &error));
        if (!entry) {
            qWarning().noquote() << error;
            return nullptr;
        }
        return entry();
    }();
    return library;
}
