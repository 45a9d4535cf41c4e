#pragma once

// The arrow keys on a button, for the whole program. Qt's QAbstractButton
// moves the keyboard on the arrows as Tab does (outside a group of exclusive
// buttons), so that Up or Left on a page's first button wraps to the end of
// the window's Tab chain (Logout) and Down on its last one into the side
// menu. Here a button takes no arrow: the key goes on to the widgets around
// it as any key a control does not use (a list moves its current row, a
// scrolling view scrolls), and nothing moves the keyboard out of the page.
// Buttons of an exclusive group (auto-exclusive or in a QButtonGroup) and
// those inside an item view keep Qt's arrows among their siblings; so do the
// entries of a menu that keeps the keyboard within itself
// (moveAmongButtons(): Up and Down go from entry to entry).
//
// install() puts it on the application once (AppStyle::install does).

#include <QObject>

class ButtonArrows : public QObject
{
    Q_OBJECT
public:
    static void install();
    // The arrows move among the buttons inside `container` (a menu that
    // holds the keyboard within itself), as Qt's buttons do.
    static void moveAmongButtons(QWidget *container);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
