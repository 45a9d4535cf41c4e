#pragma once

#include "model/Meta.h"

namespace profilefrom_activity {
// The activity answers: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace profilefrom_activity
