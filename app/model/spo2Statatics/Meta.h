#pragma once

#include "model/Meta.h"

namespace spo2Statatics {
// The SpO2 statistics' answer: key set A, "search" text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace spo2Statatics
