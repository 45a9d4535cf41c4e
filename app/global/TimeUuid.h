#pragma once

#include <QString>

// Time-based (version 1) UUIDs, as the community feed gives each new post.
class TimeUuid
{
public:
    TimeUuid() = delete;

    // A new UUID in its 36-character lower-case text form.
    static QString generate();
};
