/*
 * Builds the placeholder label shown where a list is empty, through styledLabel, named "emptyText"
 * and centred.
 */
#include "widgets/EmptyListText.h"

#include "widgets/StyledLabel.h"

#include <QLabel>

QLabel *emptyListText(const QString &text)
{
    QLabel *label = styledLabel(text, 16, QFont::Normal, QColor::fromRgba(0xFF8A8FB3), true);
    label->setObjectName(QStringLiteral("emptyText"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
