#pragma once

// Where the keyboard goes when the view that holds it goes away. Left to
// itself Qt hands the focus of a hidden widget to the next stop of Tab,
// which may be anywhere (the side menu's Logout, where one more Return signs
// the user out), and leaves none at all when the focused widget is deleted.
// The program's one rule, for every view (a page, a post, a dialog, an
// alert, a loading layer, a failed list's placeholder) that is hidden, or
// deleted or disabled with the keyboard in it:
//
//  1. the keyboard goes back to the control it came into the view from
//     (the control that opened it), if that control is still shown (else
//     to where it came to that control from: a dialog opened from a dialog
//     that has gone since);
//  2. else to the first control of the view that took its place (a view
//     shown as this one went), else the first stop of Tab in the nearest
//     shown widget around the view that went;
//  3. else to the page's content itself, until a control of it is shown.
//
// Regions the user has to choose to go to (the side menu, Logout: keepOut())
// never receive the keyboard by these rules, except back from a dialog or
// an alert opened while the user was there: a dialog or an alert that
// closes gives the keyboard back to where it was before it opened.
//
// The view that goes away may be shown again or replaced a moment later (a
// post closed, then the feed shown): the place is chosen at once, so that
// Qt's own choice never happens, and chosen again once the events of the
// moment are done (and now and then for a few seconds while the opener is
// there but hidden or disabled, or only the page's content holds the
// keyboard), when nothing else has moved the keyboard meanwhile.
//
// install() puts the rule on the application once (AppStyle::install does
// it for the program and every test).

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class FocusReturn : public QObject
{
    Q_OBJECT
public:
    static void install();
    // Controls inside `region` receive the keyboard only from the user (and
    // back from a dialog opened while the user was there).
    static void keepOut(QWidget *region);
    static bool isKeptOut(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusReturn(QObject *parent);
    ~FocusReturn() override;

    // One move of the keyboard within a window, with the widgets around
    // both ends then (innermost first): the addresses stay when the widgets
    // go. A window that gets the keyboard back moves it from where it was
    // in that window.
    struct Move
    {
        QPointer<QWidget> from;
        QPointer<QWidget> to;
        QList<const QWidget *> fromPath;
        QList<const QWidget *> toPath;
        bool byRule = false;
    };

    void viewShown(QWidget *view);
    void viewGone(const QWidget *address, QWidget *view, QWidget *around);
    void focusChanged(QWidget *old, QWidget *now);
    void focusLost();
    void settle();
    // The place by the three rules for the view at `address` (null once
    // deleted), which was inside `around`.
    // `waiting`: the opener is there but hidden or disabled for now.
    QWidget *placeFor(const QWidget *address, const QWidget *view, QWidget *around, bool *waiting = nullptr) const;
    // Rule 1 (null: none).
    QWidget *openerOf(const QWidget *address, const QWidget *view, bool *waiting = nullptr) const;
    // The last move to the widget at `address` before move `before`.
    qsizetype moveTo(const QWidget *address, qsizetype before) const;
    void place(QWidget *target);

    // The keyboard's last moves, oldest first.
    QList<Move> m_moves;
    // The focused widget and what is around it, innermost first: where the
    // keyboard was when a deleted widget takes it along.
    QList<QPointer<QWidget>> m_around;
    QList<const QWidget *> m_aroundAddresses;
    bool m_lostQueued = false;
    bool m_placing = false;
    // The view gone last and where the keyboard went, chosen again once
    // the moment's events are done.
    const QWidget *m_goneAddress = nullptr;
    QPointer<QWidget> m_gone;
    QPointer<QWidget> m_goneAround;
    bool m_goneDialog = false;
    QPointer<QWidget> m_placed;
    // The views shown since the view went (what replaces it).
    QList<QPointer<QWidget>> m_replacements;
    bool m_settleQueued = false;
    int m_settleTries = 0;
};
