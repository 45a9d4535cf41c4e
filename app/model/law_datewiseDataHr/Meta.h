#pragma once

#include "model/Meta.h"

namespace law_datewiseDataHr {
// The low heart-rate list's answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace law_datewiseDataHr
