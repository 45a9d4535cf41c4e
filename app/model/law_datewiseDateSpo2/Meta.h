#pragma once

#include "model/Meta.h"

namespace law_datewiseDateSpo2 {
// The low SpO2 list's answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace law_datewiseDateSpo2
