/*
 * Builds a flat 24 px tool button in the given colour showing three dots, named "More" for its
 * tooltip and for accessibility, which takes focus by Tab but not by click.
 */
#include "widgets/DotsButton.h"

#include "widgets/GlyphIcon.h"

DotsButton::DotsButton(const QColor &colour, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("dotsButton"));
    setIcon(GlyphIcon::icon(Glyph::MoreHorizontal, 24, colour));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("More"));
    setAccessibleName(QStringLiteral("More"));
    setFocusPolicy(Qt::TabFocus);
}
