#pragma once

#include <QColor>
#include <QIcon>

// The icon at the end of a CustomDropdown's button, turned half a turn while
// the list is open. Without an icon the drop-down arrow is drawn.
struct DropdownIcon
{
    QIcon icon;
    int size = 30;
    QColor color = QColor::fromRgba(0xFF202962);
};
