#pragma once

// Gives the heap's freed memory back to the system. The C library keeps what
// a program frees for its next allocations, and a large answer decoded once
// (a long conversation: its text, the JSON tree, the records) leaves tens of
// megabytes freed but resident, mixed with what stays alive, so the process
// would stay that big after the page let go of it. Pages that load such
// answers release the freed memory when they close. (Not after each load:
// what a page frees while it is open serves its next loads, which would
// otherwise pay for fresh pages again.)

class MemoryRelease
{
public:
    MemoryRelease() = delete;

    // Now.
    static void releaseFreedMemory();
    // Once, after the event being handled (several requests meanwhile make
    // one), so that what the caller's callers free goes too.
    static void releaseFreedMemorySoon();
};
