#pragma once

#include "model/Meta.h"

namespace heartrate {
// The heart-rate list's answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace heartrate
