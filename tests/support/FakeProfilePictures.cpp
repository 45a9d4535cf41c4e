/*
 * Hands out pictures set by name. While a gate is held, each fetch records its name, counts itself
 * as waiting and suspends until release() finishes the promise.
 */
#include "FakeProfilePictures.h"

#include <QCoroFuture>

void FakeProfilePictures::hold()
{
    m_gate = std::make_shared<QPromise<void>>();
    m_gate->start();
}

void FakeProfilePictures::release()
{
    if (m_gate)
        m_gate->finish();
    m_gate.reset();
}

QCoro::Task<QImage> FakeProfilePictures::fetch(QString name)
{
    m_requests.append(name);
    if (m_gate) {
        const QFuture<void> opened = m_gate->future();
        ++m_waiting;
        co_await opened;
        --m_waiting;
    }
    co_return m_pictures.value(name);
}
