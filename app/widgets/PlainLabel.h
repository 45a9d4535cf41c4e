#pragma once

// A label of plain text (never read as rich text) in a font and colour.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent);
