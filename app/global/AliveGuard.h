#pragma once

// Guards the continuation of an asynchronous operation against a page (or any
// object) that went away while the operation ran.
//
// A page removed from the Navigator is hidden, marked removed and deleted
// later; an answer that arrives after that must not touch it. Take a guard
// before the first co_await and test it after every one:
//
//     QCoro::Task<> LoginViewModel::onLoginButtonClick()
//     {
//         AliveGuard alive(this);
//         const ResponseLogin answer = co_await m_repository.login(request);
//         if (!alive)
//             co_return; // the page is gone: drop the answer
//         ...
//     }
//
// The guard is false once the object is deleted (a QPointer) and also as soon
// as the object, or one of its parents, has been removed from the Navigator,
// even before the deferred deletion has run. For callbacks that are not
// coroutines, QObject::connect with the object as context, or
// QTimer::singleShot(ms, object, ...), gives the same protection.

#include <QObject>
#include <QPointer>
#include <QVariant>

class AliveGuard
{
public:
    // Dynamic property that the Navigator sets on a page it removes.
    static constexpr const char *removedProperty = "ulvo_routeRemoved";

    explicit AliveGuard(const QObject *object)
        : m_object(const_cast<QObject *>(object))
    {
    }

    bool isAlive() const { return !m_object.isNull() && !isRemoved(m_object.data()); }
    explicit operator bool() const { return isAlive(); }

    // True when the object or one of its parents was removed from navigation.
    static bool isRemoved(const QObject *object)
    {
        for (const QObject *o = object; o; o = o->parent()) {
            if (o->property(removedProperty).toBool())
                return true;
        }
        return false;
    }

private:
    QPointer<QObject> m_object;
};
