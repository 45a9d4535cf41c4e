#pragma once

#include "model/Meta.h"

namespace doctor_chat_history {
// The doctor console's chat answers: key set B, "status" any value,
// "search" and "filter" text.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::Text, MetaFieldKind::Text, MetaFieldKind::Any>;
} // namespace doctor_chat_history
