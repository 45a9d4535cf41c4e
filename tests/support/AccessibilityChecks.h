#pragma once

// What a screen reader finds: each widget that draws text (found by drawing
// it, without its children, on a device that notes the text it is given)
// must have that text, or a name for it, in its accessible interface.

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
