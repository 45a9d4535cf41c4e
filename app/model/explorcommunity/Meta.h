#pragma once

#include "model/Meta.h"

namespace explorcommunity {
// The envelope of the feed list and of a new post: key set A, "search" of any
// kind (the server echoes the search text there).
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Any>;
} // namespace explorcommunity
