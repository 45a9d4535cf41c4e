#pragma once

// The platform's geolocation through Qt Positioning.
//
// Qt 6.4 has no permission API, so the permission is learnt from the
// platform's default position source itself: the first check asks it for one
// position. A position means "allowed while in use"; an access error, a
// time-out, a platform without a position source, or a source that offers no
// positioning method (on Linux: the GeoClue plugin without a GeoClue service)
// counts as "denied", so the live page falls back to the stored place. Qt has
// no system-wide location switch: location services always count as on.

#include "platform/PositionSource.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QObject>

#include <optional>

class QtPositionSource : public QObject, public PositionSource
{
    Q_OBJECT
public:
    // How long one position request may take, in milliseconds.
    static constexpr int requestTimeoutMs = 10000;

    explicit QtPositionSource(QObject *parent = nullptr);
    ~QtPositionSource() override;

    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<Permission> checkPermission() override;
    QCoro::Task<Permission> requestPermission() override;
    QCoro::Task<Position> getCurrentPosition() override;

    bool hasSource() const { return m_source != nullptr; }
    // A source that offers at least one positioning method.
    bool hasUsableSource() const;

signals:
    void updateFinished();

private:
    // One position request; the answer lands in m_last / m_lastError.
    QCoro::Task<> requestOnce();

    QGeoPositionInfoSource *m_source = nullptr;
    std::optional<Permission> m_permission;
    std::optional<QGeoPositionInfo> m_last;
    std::optional<QGeoPositionInfoSource::Error> m_lastError;
    bool m_requesting = false;
};
