/*
 * Answers every window query with fixed values, logs movable and resizable changes as text (true
 * as 1) and keeps each listener once; initialization completes at once.
 */
#include "FakeWindowManager.h"

QCoro::Task<void> FakeWindowManager::ensureInitialized()
{
    co_return;
}

void FakeWindowManager::setMovable(bool movable)
{
    calls << QStringLiteral("movable:%1").arg(movable);
}

void FakeWindowManager::setResizable(bool resizable)
{
    calls << QStringLiteral("resizable:%1").arg(resizable);
}

void FakeWindowManager::addListener(WindowListener *listener)
{
    if (!listeners.contains(listener))
        listeners << listener;
}

void FakeWindowManager::removeListener(WindowListener *listener)
{
    listeners.removeAll(listener);
}
