#pragma once

// The computer's global mouse-event stream: every pointer move, button press
// or release and wheel turn anywhere on the screen, not only over the
// application's windows. Sedentary detection counts each event as activity.

#include <QObject>
#include <QString>

class MouseActivity : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MouseActivity() override = default;

    // Starts listening. Gives false, with errorString() set, when the platform
    // offers no global mouse events; no event is emitted then.
    virtual bool start() = 0;
    // Stops listening; no event is emitted afterwards. Safe to call twice.
    virtual void stop() = 0;
    virtual bool isListening() const = 0;
    virtual QString errorString() const = 0;

signals:
    // One mouse event (on the UI thread).
    void activity();
};
