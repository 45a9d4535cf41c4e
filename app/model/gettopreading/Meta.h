#pragma once

#include "model/Meta.h"

namespace gettopreading {
// The top reading's answer: key set B, "search" and "filter" null-only.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::NullOnly, MetaFieldKind::NullOnly>;
} // namespace gettopreading
