#pragma once

#include "model/Meta.h"

namespace delete_explore {
// The envelope of an edit or a deletion: key set B, "filter" null only,
// "search" as text or null.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::Text>;
} // namespace delete_explore
