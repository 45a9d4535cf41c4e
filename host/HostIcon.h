#pragma once

#include <QIcon>

// The program's icon: a heart with a pulse line, drawn at the sizes asked for.
class HostIcon
{
public:
    HostIcon() = delete;
    static QIcon icon();
    static QPixmap pixmap(int size);
};
