#pragma once

#include "model/Meta.h"

namespace notedetails {
// The note detail, add and update answers: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace notedetails
