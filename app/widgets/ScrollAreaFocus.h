#pragma once

// The keyboard in the program's scrolling views (the style attaches this to
// each one as it is polished, so page code does nothing for it):
// - a view whose content has controls of its own is no stop of Tab: Tab
//   passes on to its first control, Backtab to what stands before the view
//   (and the view scrolls to show the control that gets the focus); nor is
//   one that has nothing to scroll;
// - a view whose content has none (text, pictures, a chart) and that has
//   more than it shows stays a stop, so that the arrows and Page Up/Down
//   scroll it, and then draws the keyboard's focus mark along its inside
//   (AppStyle).
// A click gives a view the focus as before, without a mark.
//
// Text editors, lists of items and graphics views are left alone: they show
// the focus themselves (a caret, the current item).

#include <QWidget>

class QAbstractScrollArea;

class ScrollAreaFocus : public QWidget
{
    Q_OBJECT
public:
    // Whether `widget` is a scrolling view that the rule is for.
    static bool appliesTo(const QWidget *widget);
    // Puts the rule on `area` (once: further calls do nothing).
    static void attach(QAbstractScrollArea *area);
    // Keeps the rule off `area`, a view that shows the keyboard itself (a
    // grid with a current item). Before it is first shown.
    static void exclude(QAbstractScrollArea *area);
    // Whether a control in the area's content takes the focus by Tab.
    static bool hasFocusableContent(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit ScrollAreaFocus(QAbstractScrollArea *area);
    // Hands the focus that Tab or Backtab gave the area on to the next stop
    // when the area is none (true: it went).
    bool passOn(bool forward);

    QAbstractScrollArea *m_area;
    bool m_passing = false;
};
