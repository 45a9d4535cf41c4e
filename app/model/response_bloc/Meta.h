#pragma once

#include "model/Meta.h"

namespace response_bloc {
// The feature-flag answer: key set B, "search" and "filter" as text.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::Text, MetaFieldKind::Text>;
} // namespace response_bloc
