#pragma once

#include "model/Meta.h"

namespace explorcommunitytag {
// The envelope of a topic's posts: key set A; "search" echoes the search
// text (or is null).
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace explorcommunitytag
