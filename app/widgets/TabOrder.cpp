#include "widgets/TabOrder.h"

#include <QWidget>

bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

QList<QWidget *> tabStops(QWidget *part)
{
    QList<QWidget *> stops;
    QWidget *widget = part;
    do {
        if ((widget == part || part->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            stops << widget;
        widget = widget->nextInFocusChain();
    } while (widget && widget != part);
    return stops;
}

void chainTabOrder(const QList<QWidget *> &parts)
{
    QList<QWidget *> stops;
    for (QWidget *part : parts) {
        if (part)
            stops << tabStops(part);
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}
