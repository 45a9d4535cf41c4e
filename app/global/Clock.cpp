/*
 * The present time comes from a replaceable static function; an empty one falls back to the
 * system's local time.
 */
#include "global/Clock.h"

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> function;
    return function;
}
} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> function)
{
    source() = std::move(function);
}
