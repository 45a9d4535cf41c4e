/*
 * Builds a bare row widget with no margins or spacing: a label fixed at `labelWidth`, then the
 * control, both aligned to the top; the trailing stretch keeps the control at its own width
 * instead of filling the row.
 */
#include "widgets/FormRow.h"

#include "widgets/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

QWidget *formRow(const QString &label, QWidget *control, int labelWidth)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *name = styledLabel(label, 16, QFont::DemiBold);
    name->setFixedWidth(labelWidth);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(control, 0, Qt::AlignTop);
    layout->addStretch(1);
    return row;
}
