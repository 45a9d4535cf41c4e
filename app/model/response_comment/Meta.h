#pragma once

#include "model/Meta.h"

namespace response_comment {
// The envelope of a post's comments: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace response_comment
