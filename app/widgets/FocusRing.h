#pragma once

// The keyboard's focus mark on Qt's own controls, which draw none that shows
// here: a frameless field shows only its caret, a push button what its style
// sheet says (often nothing, or a border the colour of the page), a slider
// nothing. While such a control has the focus, one QFocusFrame lies over it
// (or over the box that it stands in: setFrame()); Qt keeps it there as the
// control moves, is resized, scrolled or hidden, lets the mouse through it
// and leaves it out of what screen readers see. It draws the program's focus
// mark along the inside of the box whenever AppStyle::showsFocusMark()
// holds: the ring in the primary colour with a white line inside it, so that
// it shows on light and on dark fills alike. The program's own controls draw
// their mark themselves.
//
// AppStyle::install() starts it.

#include <QFocusFrame>
#include <QPointer>

class FocusRing : public QFocusFrame
{
    Q_OBJECT
public:
    // Follows the application's focus from now on (once).
    static void install();
    // The ring of `control` goes around `frame` (the control itself or one of
    // its ancestors, such as a field's box) with corners of `radius`. Makes
    // the control one that the ring marks.
    static void setFrame(QWidget *control, QWidget *frame, qreal radius);
    // Whether the ring marks `widget` while it has the keyboard: Qt's text
    // fields, spin and combo boxes, sliders, push and tool buttons, and every
    // control given a frame.
    static bool covers(const QWidget *widget);
    // The window's focus marks were turned off or on: draws the ring again.
    static void refresh();

    static constexpr qreal defaultRadius = 6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusRing(QWidget *parent = nullptr);
    friend class FocusRingTracker;

    QPointer<QWidget> m_control;
    qreal m_radius = defaultRadius;
};
