#pragma once

#include "model/Meta.h"

namespace responseJournal {
// The day's journal answer: key set A, "search" always null.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::NullOnly>;
} // namespace responseJournal
