#include "platform/QtPositionSource.h"

#include "platform/PositionError.h"

#include <QCoroSignal>
#include <QPointer>

QtPositionSource::QtPositionSource(QObject *parent)
    : QObject(parent)
    , m_source(QGeoPositionInfoSource::createDefaultSource(this))
{
    if (!m_source)
        return;
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        m_last = info;
        m_lastError.reset();
        emit updateFinished();
    });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        m_lastError = error;
        emit updateFinished();
    });
}

QtPositionSource::~QtPositionSource() = default;

bool QtPositionSource::hasUsableSource() const
{
    return m_source && m_source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

QCoro::Task<bool> QtPositionSource::isLocationServiceEnabled()
{
    // Qt offers no system-wide location switch; a missing or unusable source
    // is answered by the permission instead.
    co_return true;
}

QCoro::Task<> QtPositionSource::requestOnce()
{
    QPointer<QtPositionSource> self(this);
    if (!m_requesting) {
        m_requesting = true;
        m_last.reset();
        m_lastError.reset();
        m_source->requestUpdate(requestTimeoutMs);
        if (m_last || m_lastError) { // answered at once
            m_requesting = false;
            co_return;
        }
    }
    // The source reports a time-out itself; the extra margin guards against
    // a plugin that never answers.
    co_await qCoro(this, &QtPositionSource::updateFinished, std::chrono::milliseconds(requestTimeoutMs + 2000));
    if (self)
        m_requesting = false;
}

QCoro::Task<PositionSource::Permission> QtPositionSource::checkPermission()
{
    if (m_permission)
        co_return *m_permission;
    if (!hasUsableSource())
        co_return Permission::Denied;
    QPointer<QtPositionSource> self(this);
    co_await requestOnce();
    if (!self)
        co_return Permission::Denied;
    if (m_last && m_last->isValid()) {
        m_permission = Permission::WhileInUse;
    } else {
        m_permission = Permission::Denied;
    }
    co_return *m_permission;
}

QCoro::Task<PositionSource::Permission> QtPositionSource::requestPermission()
{
    // The desktop asks nothing more than the position request itself does:
    // a source that just failed to give a position is not asked again, so a
    // machine without one falls back to the stored place after one wait.
    co_return co_await checkPermission();
}

QCoro::Task<PositionSource::Position> QtPositionSource::getCurrentPosition()
{
    if (!hasUsableSource())
        throw PositionError("No usable position source on this platform");
    QPointer<QtPositionSource> self(this);
    if (!m_last || !m_last->isValid()) {
        co_await requestOnce();
        if (!self)
            throw PositionError("The position source went away");
    }
    if (!m_last || !m_last->isValid())
        throw PositionError("No position could be had");
    const QGeoCoordinate coordinate = m_last->coordinate();
    m_last.reset(); // the next call asks afresh
    co_return Position{coordinate.latitude(), coordinate.longitude()};
}
