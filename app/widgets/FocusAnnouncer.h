#pragma once

// The control that has the keyboard is the last one a screen reader hears
// of, for the whole program. Qt tells assistive tools of a widget's focus
// after its FocusIn event has run; a container that passes the keyboard on
// to a control inside while it takes it (a scrolling view to its first
// control, a list to its row) is thus told of after the control, and a
// reader ends on the container ("panel Live", "list Messages"). When the
// keyboard moves on during another widget's FocusIn, the control that has it
// once that is over is told of again, after the container.
//
// install() puts it on the application once (AppStyle::install does).

#include <QObject>
#include <QPointer>

class QWidget;

class FocusAnnouncer : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    void announce();

    // The widget whose FocusIn is being given (until the event loop runs
    // again), and whether the keyboard moved on meanwhile.
    QPointer<QWidget> m_entering;
    bool m_scheduled = false;
};
