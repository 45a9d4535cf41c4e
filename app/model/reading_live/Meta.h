#pragma once

#include "model/Meta.h"

namespace reading_live {
// The reading upload's answer: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace reading_live
