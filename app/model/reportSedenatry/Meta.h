#pragma once

#include "model/Meta.h"

namespace reportSedenatry {
// The sedentary report's answer: key set B, "search" and "filter" null-only.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::NullOnly, MetaFieldKind::NullOnly>;
} // namespace reportSedenatry
