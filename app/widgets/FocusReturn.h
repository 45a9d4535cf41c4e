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
// closes gives the keyboard back to where it was before it opened. Nor do
// they by an arrow key on a button outside them (Qt's buttons move the
// keyboard on arrows as on Tab): the keyboard stays on the button.
//
// The view that goes away may be shown again or replaced a moment later (a
// post closed, then the feed shown): the place is chosen at once, so that
// Qt's own choice never happens, and chosen again once the events of the
// moment are done. While the opener is there but hidden or disabled, or
// only the page's content holds the keyboard, the rule waits a few seconds
// for the opener's own show or enable, or for a view shown in the same
// window, and places the keyboard again then. It stops waiting at the
// user's first key, click or wheel turn, at any other move of the
// keyboard, and when a window opens: the place a window or a dialog gives
// the keyboard itself is never overridden. There is no timer: the wait ends
// with the first event seen after its deadline.
//
// install() puts the rule on the application once (AppStyle::install does
// it for the program and every test).

#include <QDeadlineTimer>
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

    // Widgets are told apart by a number of their own, given the first time
    // they are on the way of the keyboard: the address of a deleted widget
    // may be a new widget's a moment later.
    using WidgetId = quint64;
    static WidgetId idOf(QWidget *widget);
    static WidgetId existingIdOf(const QWidget *widget);

    // One move of the keyboard within a window, with the widgets around
    // both ends then (innermost first): the numbers stay when the widgets
    // go. A window that gets the keyboard back moves it from where it was
    // in that window.
    struct Move
    {
        QPointer<QWidget> from;
        QPointer<QWidget> to;
        QList<WidgetId> fromPath;
        QList<WidgetId> toPath;
        bool byRule = false;
    };

    void viewShown(QWidget *view);
    void viewGone(WidgetId id, QWidget *view, QWidget *around);
    void focusChanged(QWidget *old, QWidget *now);
    void focusLost();
    void queueSettle();
    void settle();
    void stopWaiting();
    // The place by the three rules for the view `id` (`view` null once
    // deleted), which was inside `around`. `awaited`: the opener, when it
    // is there but hidden or disabled for now.
    QWidget *placeFor(WidgetId id, const QWidget *view, QWidget *around, QWidget **awaited = nullptr) const;
    // Rule 1 (null: none).
    QWidget *openerOf(WidgetId id, const QWidget *view, QWidget **awaited = nullptr) const;
    // The last move to the widget `id` before move `before`.
    qsizetype moveTo(WidgetId id, qsizetype before) const;
    void place(QWidget *target);

    // The keyboard's last moves, oldest first.
    QList<Move> m_moves;
    // The focused widget and what is around it, innermost first: where the
    // keyboard was when a deleted widget takes it along.
    QList<QPointer<QWidget>> m_around;
    QList<WidgetId> m_aroundIds;
    bool m_lostQueued = false;
    bool m_placing = false;
    // The view gone last and where the keyboard went, chosen again while
    // the rule waits.
    WidgetId m_goneId = 0;
    QPointer<QWidget> m_gone;
    QPointer<QWidget> m_goneAround;
    bool m_goneDialog = false;
    QPointer<QWidget> m_placed;
    // The views shown in the gone view's window since it went (what
    // replaces it).
    QList<QPointer<QWidget>> m_replacements;
    bool m_waiting = false;
    QDeadlineTimer m_deadline;
    QPointer<QWidget> m_awaited;
    // The user's keys and clicks end the wait once the events of the moment
    // the place was chosen in are done (the key that closed the view is
    // not the user's answer to it).
    bool m_inputEndsWait = false;
    bool m_settleQueued = false;
    int m_settleTries = 0;
    // The button an arrow key is pressed on, until its release: Qt's
    // buttons move the keyboard on arrows as on Tab, never into a region
    // kept out.
    QPointer<QWidget> m_arrowFrom;
};
