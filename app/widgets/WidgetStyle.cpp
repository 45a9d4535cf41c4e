/*
 * Fonts come from AppFonts at the given pixel size and weight.
 */
#include "widgets/WidgetStyle.h"

#include "global/AppFonts.h"

QFont WidgetStyle::inter(int pixelSize, int weight)
{
    return AppFonts::font(pixelSize, weight);
}

