#pragma once

#include "model/Meta.h"

namespace response_view_tag {
// The envelope of one opened post: key set A with "filter" (null only);
// "search" as text or null.
using Meta = ::Meta<MetaKeySet::C, MetaFieldKind::Text>;
} // namespace response_view_tag
