#pragma once

// A label in the shared font (Inter) at a pixel size, weight and colour:
// the headings, captions and texts of the community pages. It is a
// PlainLabel: what it shows is never read as markup.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

QLabel *styledLabel(const QString &text, int pixelSize, int weight = QFont::Normal,
                    const QColor &color = QColor::fromRgba(0xFF444C85), bool wordWrap = false);
