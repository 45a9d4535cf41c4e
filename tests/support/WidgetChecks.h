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

// Whether `widget`, which has the focus, draws the keyboard's focus mark:
// it looks different while the window shows the keyboard's marks than after
// a click has ended them (a control that a click gives no focus: than
// without the focus). Fields that take typing count when they show their
// caret (they show it however they got the focus).
bool drawsKeyboardFocusMark(QWidget *widget);
