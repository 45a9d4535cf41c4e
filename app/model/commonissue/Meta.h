#pragma once

#include "model/Meta.h"

namespace commonissue {
// The envelope of the common-issue list and of a recorded view: key set A,
// "status" and "search" of any kind.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Any, MetaFieldKind::NullOnly, MetaFieldKind::Any>;
} // namespace commonissue
