#pragma once

#include "model/Meta.h"

namespace response_save_profile {
// The saved-item answers: key set A, "search" as text.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Text>;
} // namespace response_save_profile
