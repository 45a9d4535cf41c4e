#pragma once

#include "model/Meta.h"

namespace responseevent {
// The highlighted days' answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace responseevent
