#pragma once

// What a screen reader finds: each widget that draws text (found by drawing
// it, without its children, on a device that notes the text it is given)
// must have that text, or a name for it, in its accessible interface.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

// The text that `widget` itself draws (not its children); empty when it
// draws none.
QString textDrawnBy(QWidget *widget);

// The widgets under `root` (and `root`) shown in its window that draw text
// which their accessible interface does not tell: no name, no value, and no
// named item (tabs, cells) of their own. Text in a scrolling view's viewport
// is the view's. One line per widget: its class, object name, role and the
// start of its text.
QStringList textsWithoutAccessibleName(QWidget *root);

// The controls under `root` shown in its window (each widget that takes the
// keyboard, each button, each dialog and alert, unless it is drawn inside a
// control that is read as one thing) that a screen reader could not tell
// apart: no
// name, or a role that is no control's (a pane, a filler, a grouping). A
// control whose class is in `roles` must have that role; a check box must
// say that it can be checked and whether it is. One line per control.
QStringList controlsWithoutNameOrRole(QWidget *root, const QHash<QByteArray, int> &roles = {});
