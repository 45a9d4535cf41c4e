#pragma once

// What this test process has loaded, from /proc/self/maps.

#include <QByteArray>
#include <QString>

// The process's mappings as they are now (/proc/self/maps), to look at later.
QByteArray memoryMaps();

// Whether a library of that file name ("libUlvoPhoneNumbers.so") is loaded
// into this process (or was, when `maps` was read); a versioned file
// ("libprotobuf.so.32") counts too.
bool libraryLoaded(const QString &fileName, const QByteArray &maps = memoryMaps());
