#pragma once

// Small line icons drawn with the painter, for controls that have no picture
// of their own: a microphone, an information mark, a back arrow, three dots,
// a bin, a share mark, an outlined add-circle and a chevron.

#include <QColor>
#include <QIcon>
#include <QPixmap>

enum class Glyph { Microphone, Info, ArrowBack, MoreHorizontal, Delete, Share, AddCircleOutline, ExpandMore };

class GlyphIcon
{
public:
    GlyphIcon() = delete;

    // The glyph in a square of `size` logical pixels.
    static QPixmap pixmap(Glyph glyph, int size, const QColor &color, qreal devicePixelRatio = 1.0);
    static QIcon icon(Glyph glyph, int size, const QColor &color);
};
