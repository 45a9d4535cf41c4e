#pragma once

// The place whose weather shows until the user chooses another: stored when
// none is, and kept while the device gives no position.

#include <QString>

namespace DefaultLocation {

inline const QString name = QStringLiteral("Central London");
inline constexpr double latitude = 51.515419;
inline constexpr double longitude = -0.141099;

} // namespace DefaultLocation
