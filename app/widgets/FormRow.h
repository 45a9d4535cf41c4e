#pragma once

// A row of a form: the label at the left in a column of a fixed width, the
// control at the right, both at the top; an empty label keeps the column.

#include <QString>

class QWidget;

QWidget *formRow(const QString &label, QWidget *control, int labelWidth);
