/*
 * Builds each bold heading font once, on its first call, from a default QFont with only the size
 * and weight set.
 */
#include "global/TextStyles.h"

namespace {
QFont headingFont(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setWeight(QFont::Bold);
    return font;
}
} // namespace

const QFont &TextStyles::h1()
{
    static const QFont font = headingFont(22);
    return font;
}

const QFont &TextStyles::h2()
{
    static const QFont font = headingFont(16);
    return font;
}
