#pragma once

#include "model/Meta.h"

namespace send_email {
// The mail answers: key set B, "search" and "filter" kept as any value.
using Meta = ::Meta<MetaKeySet::B, MetaFieldKind::Any, MetaFieldKind::Any>;
} // namespace send_email
