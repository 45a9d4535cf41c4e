#pragma once

#include <QIcon>

// The program's icon: a heart with a pulse line, drawn at the sizes asked for.
class HostIcon
{
public:
    HostIcon() = delete;
    // The sizes the icon carries (the build draws them: host/CMakeLists.txt).
    static constexpr int Sizes[] = {16, 18, 24, 32, 48, 64};
    // The icon at Sizes, as the build drew them; a size the build did not
    // draw is drawn here.
    static QIcon icon();
    static QPixmap pixmap(int size);
};
