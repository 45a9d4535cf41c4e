#pragma once

#include <QMargins>

#include <optional>

// The look of a CustomDropdown's list. Absent values: square corners, no
// shadow, no inner space.
struct DropdownStyle
{
    std::optional<qreal> borderRadius;
    std::optional<qreal> elevation;
    std::optional<QMargins> padding;

    // What the screens pass: elevation 6, 5 around the entries, the radius
    // they choose (7 on the sign-in page, 10 elsewhere).
    static DropdownStyle standard(qreal radius) { return {radius, 6.0, QMargins(5, 5, 5, 5)}; }
};
