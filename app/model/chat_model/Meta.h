#pragma once

#include "model/Meta.h"

namespace chat_model {
// The patient chat answers: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace chat_model
