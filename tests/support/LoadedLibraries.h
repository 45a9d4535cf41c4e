#pragma once

// What this test process has loaded, from /proc/self/maps.

#include <QString>

// Whether a library of that file name ("libUlvoPhoneNumbers.so") is loaded
// into this process; a versioned file ("libprotobuf.so.32") counts too.
bool libraryLoaded(const QString &fileName);
