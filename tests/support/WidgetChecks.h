#pragma once

// Checks of what pages draw, shared by the page tests: text from others
// shown as text, buttons that look busy while their request is out, and
// scroll bars with the pages' look, and the keyboard's focus marks.

#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

// Markup that a label reading rich text would draw 48 px tall and red, with a
// picture 200 px wide after it.
QString hostileMarkup();

// Whether a widget, drawn, shows no trace of that markup: no red and nothing
// as tall as the picture.
bool drawsNoMarkup(QWidget *widget);

// The button to press inside a send button (the widget itself when it is one).
QAbstractButton *pressable(QWidget *button);
// Whether a button shows its busy spinner.
bool looksBusy(const QWidget *button);

// The scroll bars under a widget (by their scroll area's object or class
// name) that do not have the pages' look: neither the bar nor one of its
// parents carries PageStyle's scroll bar style.
QStringList barsWithoutThePageLook(QWidget *root);

// Whether `widget`, which has the focus, shows the keyboard's focus mark:
// while the window shows the keyboard's marks (a control that a click gives
// no focus: while it has the focus), it or its box has a line drawn round
// it that stands apart from what lies on both sides of it, which it has not
// after a click has ended the marks. A text field's caret is no mark, nor is
// a border drawn the colour of the page.
bool drawsKeyboardFocusMark(QWidget *widget);
