/*
 * Answers the time and zone queries from one process-wide override when its clock is set, else
 * from the system.
 */
#include "platform/Clock.h"

namespace {

struct ClockOverride {
    std::function<QDateTime()> clock;
    QTimeZone zone;
};

ClockOverride& clockOverride()
{
    static ClockOverride instance;
    return instance;
}

} // namespace

QDateTime CurrentUtc()
{
    const ClockOverride& o = clockOverride();
    return o.clock ? o.clock().toUTC() : QDateTime::currentDateTimeUtc();
}

QTimeZone ComputerTimeZone()
{
    const ClockOverride& o = clockOverride();
    // The clock decides here too, so a zone given with an empty clock is ignored.
    return o.clock ? o.zone : QTimeZone::systemTimeZone();
}

void SetClockForTests(std::function<QDateTime()> clock, const QTimeZone& zone)
{
    clockOverride() = {std::move(clock), zone};
}
