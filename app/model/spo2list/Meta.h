#pragma once

#include "model/Meta.h"

namespace spo2list {
// The SpO2 list's answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace spo2list
