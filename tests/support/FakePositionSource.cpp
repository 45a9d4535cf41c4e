/*
 * Answers each permission and position query from the script given at construction, and counts
 * checks, requests and position reads in one process-wide tally.
 */
#include "FakePositionSource.h"

#include "platform/PositionError.h"

FakePositionSource::Calls &FakePositionSource::calls()
{
    static Calls c;
    return c;
}

QCoro::Task<bool> FakePositionSource::isLocationServiceEnabled()
{
    co_return m_script.serviceEnabled;
}

QCoro::Task<PositionSource::Permission> FakePositionSource::checkPermission()
{
    ++calls().checks;
    co_return m_script.permission;
}

QCoro::Task<PositionSource::Permission> FakePositionSource::requestPermission()
{
    ++calls().requests;
    co_return m_script.afterRequest.value_or(m_script.permission);
}

QCoro::Task<PositionSource::Position> FakePositionSource::getCurrentPosition()
{
    // The read is counted before the throw, so a failed read still shows in calls().positions.
    ++calls().positions;
    if (!m_script.position)
        throw PositionError("no position");
    co_return *m_script.position;
}
