#pragma once

#include "model/Meta.h"

namespace feeling_type {
// The feeling upload's answer: key set B, "search" and "filter" null-only.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::NullOnly, MetaFieldKind::NullOnly>;
} // namespace feeling_type
