#pragma once

#include "model/Meta.h"

namespace tag_model {
// The envelope of the topic list: key set A, "search" of any kind.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Any>;
} // namespace tag_model
