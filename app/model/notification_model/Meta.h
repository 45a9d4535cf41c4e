#pragma once

#include "model/Meta.h"

namespace notification_model {
// The envelope of the notification list: key set A, "search" of any kind.
using Meta = ::Meta<MetaKeySet::A, MetaFieldKind::Any>;
} // namespace notification_model
