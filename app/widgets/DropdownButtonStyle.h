#pragma once

#include <QColor>

// How a row spreads its parts along its length.
enum class MainAxisAlignment { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };

// The look of a CustomDropdown's button. The defaults are what every screen
// passes: parts pushed to the two ends, elevation 1, fill 0xFFF2F3F5,
// 170 x 40, foreground 0xFF444C85.
struct DropdownButtonStyle
{
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::SpaceBetween;
    qreal elevation = 1;
    QColor backgroundColor = QColor::fromRgba(0xFFF2F3F5);
    int width = 170;
    int height = 40;
    QColor primaryColor = QColor::fromRgba(0xFF444C85);
};
