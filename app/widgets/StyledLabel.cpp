/*
 * Builds an unparented PlainLabel in the Inter font at the given size, weight and colour, wrapping
 * words when asked.
 */
#include "widgets/StyledLabel.h"

#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

QLabel *styledLabel(const QString &text, int pixelSize, int weight, const QColor &color, bool wordWrap)
{
    QLabel *label = plainLabel(text, WidgetStyle::inter(pixelSize, weight), color, nullptr);
    label->setWordWrap(wordWrap);
    return label;
}
