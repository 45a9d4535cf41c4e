#pragma once

#include "model/Meta.h"

namespace commonissue_save {
// The envelope of the save answer: key set A, "status" of any kind,
// "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text, MetaFieldKind::NullOnly, MetaFieldKind::Any>;
} // namespace commonissue_save
