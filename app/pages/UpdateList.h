#pragma once

// The registration point through which a new reading reaches the view that
// shows it: one registered view, the last registration wins. The home
// screen's router registers when it is created, every live page when it is
// created. A view that has gone (deleted, or its page removed from the
// navigator) is not told any more.

#include <QPointer>

class QObject;
class QString;
class UpdateData;

class UpdateList
{
public:
    // Stores the view in place of any earlier one. The view must be a QObject
    // (its lifetime is watched).
    void initListenerUpdateChat(UpdateData *view);

    // The registered view while it is alive, else null.
    UpdateData *view() const;

    // Tells the registered view, when it is alive, that a reading arrived.
    void notify(const QString &heartRate) const;

private:
    UpdateData *m_view = nullptr;
    QPointer<QObject> m_lifetime;
};
