#pragma once

#include "model/Meta.h"

namespace notification {
// The envelope of the notification count and of marking it seen: key set B,
// "filter" null only, "search" as text or null.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::Text>;
} // namespace notification
