#pragma once

// The computer's clock and time zone, read in one place so that a test can
// set the present instant (and the zone) instead of waiting for it.

#include <QDateTime>
#include <QTimeZone>

#include <functional>

// The present instant, in UTC, to the millisecond.
QDateTime CurrentUtc();

// The computer's own time zone (its rules for summer time).
QTimeZone ComputerTimeZone();

// Tests: the present instant comes from clock and the computer's zone is
// zone from now on; an empty clock restores the computer's clock and zone.
void SetClockForTests(std::function<QDateTime()> clock, const QTimeZone& zone = QTimeZone::systemTimeZone());
