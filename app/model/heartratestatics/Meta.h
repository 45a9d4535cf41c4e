#pragma once

#include "model/Meta.h"

namespace heartratestatics {
// The heart-rate statistics' answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace heartratestatics
