#include "widgets/TabOrder.h"

#include "widgets/ScrollAreaFocus.h"

#include <QAbstractScrollArea>
#include <QWidget>

bool isTabStop(const QWidget *widget)
{
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || widget->focusProxy())
        return false;
    // A scrolling view whose own controls take the keyboard is no stop of
    // Tab (ScrollAreaFocus): its first control is.
    return !ScrollAreaFocus::appliesTo(widget)
        || !ScrollAreaFocus::hasFocusableContent(static_cast<const QAbstractScrollArea *>(widget));
}

QWidget *firstTabStopIn(QWidget *area, const std::function<bool(const QWidget *)> &excluded)
{
    for (QWidget *w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (area->isAncestorOf(w) && w->isVisibleTo(area) && isTabStop(w) && !(excluded && excluded(w)))
            return w;
    }
    return nullptr;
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

namespace {

// Each stop after the one before it, in the order given.
void linkTabStops(QList<QWidget *> stops, const QList<QWidget *> &parts)
{
    for (QWidget *part : parts) {
        if (part)
            stops << tabStops(part);
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

} // namespace

void chainTabOrder(const QList<QWidget *> &parts)
{
    linkTabStops({}, parts);
}

void chainTabOrderWithin(QWidget *container, const QList<QWidget *> &parts)
{
    // Qt's chain is a ring: setTabOrder(a, b) leaves b alone when it already
    // follows a round the window's end, where the window's first Tab would
    // still reach b before a. Anchoring the chain at the container (which
    // comes before all it holds) puts the parts at its start.
    const Qt::FocusPolicy policy = container->focusPolicy();
    container->setFocusPolicy(Qt::TabFocus);
    linkTabStops({container}, parts);
    container->setFocusPolicy(policy);
}
