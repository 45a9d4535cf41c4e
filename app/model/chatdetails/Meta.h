#pragma once

#include "model/Meta.h"

namespace chatdetails {
// The message detail answer: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace chatdetails
