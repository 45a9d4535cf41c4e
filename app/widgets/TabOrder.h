#pragma once

// A widget parented after its window was built joins the end of the
// window's Tab order, wherever it stands on the screen (a part of a form
// built again from new data, say). chainTabOrder() puts the stops of Tab
// back in the order of the parts given: part after part, the controls of
// each part in the order they have among themselves.

#include <QList>

#include <functional>

class QWidget;

void chainTabOrder(const QList<QWidget *> &parts);
// As chainTabOrder(), and the first part's stops become the first of
// `container`'s (a window's first Tab goes to the first of its chain).
void chainTabOrderWithin(QWidget *container, const QList<QWidget *> &parts);
// Whether Tab stops at `widget` while it is shown: it takes Tab, is enabled,
// hands the keyboard to no proxy and is no scrolling view that passes Tab on
// to its own controls (ScrollAreaFocus).
bool isTabStop(const QWidget *widget);
// The first stop of Tab shown inside `area` that is not `excluded` (null:
// none).
QWidget *firstTabStopIn(QWidget *area, const std::function<bool(const QWidget *)> &excluded = {});
// The stops of Tab in `part` (it and what it holds), in the order of Tab.
QList<QWidget *> tabStops(QWidget *part);
