#pragma once

#include "model/Meta.h"

namespace responsehelphug {
// The envelope of comments and marks: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace responsehelphug
