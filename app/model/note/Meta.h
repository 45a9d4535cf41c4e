#pragma once

#include "model/Meta.h"

namespace note {
// The note list answers: key set A. "search" holds text or null: a search
// answer may echo the search text there.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace note
