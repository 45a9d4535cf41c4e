/*
 * Formats a time-based UUID from libuuid as lower-case text.
 */
#include "global/TimeUuid.h"

#include <uuid/uuid.h>

QString TimeUuid::generate()
{
    uuid_t uuid;
    uuid_generate_time(uuid);
    // 36 characters plus the terminating null.
    char text[37];
    uuid_unparse_lower(uuid, text);
    return QString::fromLatin1(text);
}
