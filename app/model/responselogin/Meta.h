#pragma once

#include "model/Meta.h"

namespace responselogin {
// Sign-in, sign-up and renewal answers: key set A, "search" kept as any value.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Any>;
} // namespace responselogin
