#pragma once

#include "model/Meta.h"

namespace doctor_chat {
// The doctor's list of users: key set B. "search" and "filter" hold text or
// null (the server sends null; an echoed search text must not break the list).
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::Text, MetaFieldKind::Text>;
} // namespace doctor_chat
