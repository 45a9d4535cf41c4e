#pragma once

#include <QDateTime>

#include <functional>

// The present moment as the app sees it. Tests replace it to control time.
class Clock
{
public:
    static QDateTime now();
    // A null function restores the system clock.
    static void setSource(std::function<QDateTime()> source);
};
