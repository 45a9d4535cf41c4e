/*
 * Wraps one view in a column with no margins or spacing, so the entry takes exactly the view's
 * size. A null child leaves the entry empty.
 */
#include "widgets/PopupMenuWidget.h"

#include <QVBoxLayout>

PopupMenuWidget::PopupMenuWidget(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(QStringLiteral("popupMenuEntry"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}
