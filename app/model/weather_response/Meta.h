#pragma once

#include "model/Meta.h"

namespace weather_response {
// The forecast answer's envelope: key set B, "search" and "filter" null-only.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::NullOnly, MetaFieldKind::NullOnly>;
} // namespace weather_response
