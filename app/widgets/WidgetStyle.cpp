#include "widgets/WidgetStyle.h"

#include "global/AppFonts.h"

QFont WidgetStyle::inter(int pixelSize, int weight)
{
    return AppFonts::font(pixelSize, weight);
}

QString WidgetStyle::thinScrollBars()
{
    return QStringLiteral(
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:vertical { background: #C9CDDC; border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}
