/*
 * Pairs the raw view pointer with a QPointer to the same object seen as a QObject. view() gives
 * null unless both are set and AliveGuard has not marked the object removed, so notify skips dead
 * views.
 */
#include "pages/UpdateList.h"

#include "global/AliveGuard.h"
#include "pages/UpdateData.h"

#include <QObject>

void UpdateList::initListenerUpdateChat(UpdateData *view)
{
    m_view = view;
    // A view that is not a QObject leaves this null, and view() then always returns null.
    m_lifetime = dynamic_cast<QObject *>(view);
}

UpdateData *UpdateList::view() const
{
    if (!m_view || !m_lifetime || AliveGuard::isRemoved(m_lifetime.data()))
        return nullptr;
    return m_view;
}

void UpdateList::notify(const QString &heartRate) const
{
    if (UpdateData *target = view())
        target->onupdateDeviceData(heartRate);
}
