#pragma once

#include "model/Meta.h"

namespace sedentary_statistics {
// The sedentary statistics' answer: key set B, "search" and "filter" null-only.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::NullOnly, MetaFieldKind::NullOnly>;
} // namespace sedentary_statistics
