#pragma once

// The placeholder of a place while its request runs: the message (24,
// centred, wrapped over as many lines as it needs; none when empty), 24 below
// it a light-green spinner, in the middle of the available space.
//
// A place that waits for an answer says so with setWaiting: the indicator
// shows once the wait has lasted showDelayMs (a quick answer does not flash
// it) and goes as soon as the wait ends.

#include <QTimer>
#include <QWidget>

class QLabel;
class CircularProgressIndicator;

class Loading : public QWidget
{
    Q_OBJECT
public:
    static constexpr int showDelayMs = 300;

    explicit Loading(const QString &message, QWidget *parent = nullptr);

    QString message() const;
    QLabel *messageLabel() const { return m_label; }
    CircularProgressIndicator *spinner() const { return m_spinner; }

    // Whether the place waits: shows the indicator after showDelayMs of
    // waiting, hides it at once when the wait is over.
    void setWaiting(bool waiting);
    bool isWaiting() const { return m_waiting; }

private:
    QLabel *m_label;
    CircularProgressIndicator *m_spinner;
    QTimer m_delay;
    bool m_waiting = false;
};
