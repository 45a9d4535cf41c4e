/*
 * Trims the C library's freed heap back to the system, either at once or once from a zero-delay
 * application timer.
 */
#include "global/MemoryRelease.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool s_pending = false;

} // namespace

void MemoryRelease::releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MemoryRelease::releaseFreedMemorySoon()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || s_pending)
        return;
    // Later calls return early until the queued trim runs and clears this.
    s_pending = true;
    QTimer::singleShot(0, app, [] {
        s_pending = false;
        releaseFreedMemory();
    });
}
