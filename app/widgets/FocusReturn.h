#pragma once

// Where the keyboard goes when the view that holds it goes away. Left to
// itself Qt hands the focus of a hidden widget to the next stop of Tab,
// which may be anywhere (the side menu's Logout, where one more Return signs
// the user out), and leaves none at all when the focused widget is deleted.
// The keyboard is handed back explicitly instead, as QDialog and QMenu do:
//
//  1. a view that opens records its opener (setOpener; every WindowOverlay
//     records the control that had the keyboard when it was shown) and gives
//     the keyboard back to it when it goes with the keyboard in it. An
//     opener that has gone itself hands on to where its own view was opened
//     from (a dialog opened from a menu's entry: back to the menu's button);
//  2. else the keyboard goes to the first control of the nearest shown
//     widget around the view (the page's first control);
//  3. else to that widget itself, until a control of it is shown.
//
// The place is decided once, when the view goes. When the opener is only
// hidden or disabled for the moment (a post closed before its feed is shown
// again), or when the widget around the view has no control yet (a list
// being built again), the keyboard goes to the opener or to that control
// once it is shown, unless the user has moved on first: a key, text typed
// through an input method, a click, a wheel turn, any other move of the
// keyboard and a window that opens all end that wait. No clock decides.
//
// Regions the user has to choose to go to (the side menu, Logout: keepOut())
// never receive the keyboard by rules 2 and 3, nor by an arrow key on a
// button outside them (Qt's buttons move the keyboard on arrows as on Tab):
// the keyboard stays on the button. An opener there gets it back (the user
// was there).
//
// install() puts the rule on the application once (AppStyle::install does
// it for the program and every test).

#include <QHash>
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
    // back from a view opened while the user was there).
    static void keepOut(QWidget *region);
    static bool isKeptOut(const QWidget *widget);
    // `view` gives the keyboard back to `opener` when it goes with the
    // keyboard in it (null: to the rules 2 and 3).
    static void setOpener(QWidget *view, QWidget *opener);
    // The control `view` gives the keyboard back to now (null: none shown).
    static QWidget *openerOf(const QWidget *view);
    // Gives the keyboard to the first control of `area` (a layer, a page),
    // else to `area` itself until its first control is shown (unless the
    // user has moved on first).
    static void focusFirstControl(QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusReturn(QObject *parent);
    ~FocusReturn() override;

    using Openers = QList<QPointer<QWidget>>;
    // The openers recorded for `widget` or the nearest view around it that
    // has one, outward, up to `outermost` (null: the window).
    Openers openersAround(const QWidget *widget, const QWidget *outermost = nullptr) const;

    void handBack(QWidget *view, QWidget *around, const Openers &openers);
    void focusChanged(QWidget *old, QWidget *now);
    void focusLost();
    void place(QWidget *target);
    void wait(QWidget *placed, QWidget *awaited, QWidget *area);
    void queueCheck();
    void check();
    void stopWaiting();

    QHash<const QObject *, Openers> m_openers;
    // The focused widget and what is around it, innermost first, and the
    // openers around it: where the keyboard was when a deleted widget takes
    // it along.
    QList<QPointer<QWidget>> m_around;
    QList<Openers> m_aroundOpeners;
    bool m_lostQueued = false;
    bool m_placing = false;

    // The wait for the opener (shown or enabled again) or for a control of
    // the area; null while none runs.
    QPointer<QWidget> m_placed;
    QPointer<QWidget> m_awaited;
    QPointer<QWidget> m_area;
    bool m_checkQueued = false;
    // The button an arrow key is pressed on, until its release: Qt's
    // buttons move the keyboard on arrows as on Tab, never into a region
    // kept out.
    QPointer<QWidget> m_arrowFrom;
};
