#pragma once

#include "model/Meta.h"

namespace responsegetuser {
// The profile answers: key set A, "search" kept as any value.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Any>;
} // namespace responsegetuser
