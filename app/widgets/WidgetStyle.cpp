#include "widgets/WidgetStyle.h"

#include <QStringList>

QFont WidgetStyle::inter(int pixelSize, int weight)
{
    QFont font;
    // Inter first; the others are metric-alike sans faces found on desktops.
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Helvetica Neue"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}
