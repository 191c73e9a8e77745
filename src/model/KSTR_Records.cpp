/*
 * Builds new events, event slots and charts in their starting state, and supplies the point-id
 * lookup, the day-count conversions and the sort comparers that work on them. A chart is also an
 * event slot, so constructing one first fills its event from the current clock through NewEvento
 * and then sizes its lists. Time arithmetic is done on linear day counts and converted back to the
 * stored form at the end, because stored counts cannot be added to directly.
 */
#include "model/KSTR_Records.h"

#include "platform/Clock.h"
#include "platform/DayCount.h"

#include <QDateTime>

#include <cmath>

int PointIndexFromId(int id)
{
    if (id >= 0 && id <= 10)
        return id;
    if (id == 12)
        return 11;
    // Ids 11, 13 and 14 have no index, so from 15 on the index trails the id by three: 15 gives 12
    // and 35 gives 32.
    if (id >= 15 && id <= 20)
        return id - 3;
    if (id >= 21 && id <= 35)
        return id - 3;
    return -1;
}

double NowDayCount(bool wholeSeconds)
{
    const QDateTime now = CurrentUtc().toTimeZone(ComputerTimeZone());
    CalendarDateTime dt;
    dt.year = now.date().year();
    dt.month = now.date().month();
    dt.day = now.date().day();
    dt.hour = now.time().hour();
    dt.minute = now.time().minute();
    dt.second = now.time().second();
    dt.msec = wholeSeconds ? 0 : now.time().msec();
    return EncodeDayCount(dt);
}

EventInstantTime EventTimeOfInstant(const QDateTime& instant, double tz, bool isGMT,
                                    const QTimeZone& computerZone)
{
    const QDateTime utc = instant.toUTC();
    CalendarDateTime dt;
    dt.year = utc.date().year();
    dt.month = utc.date().month();
    dt.day = utc.date().day();
    dt.hour = utc.time().hour();
    dt.minute = utc.time().minute();
    dt.second = utc.time().second();
    dt.msec = utc.time().msec();
    const double universal = EncodeLinear(dt);

    EventInstantTime time;
    if (isGMT) {
        time.DateEvento = LinearToDayCount(universal);
        return time;
    }
    // The stored value is the clock time plus the amount, which is the
    // zone's standard time whatever the amount.
    time.DateEvento = LinearToDayCount(universal + tz / 24.0);
    // Both offsets are compared in whole seconds, so a fractional zone such as 5.75 hours matches
    // as 20700. On a mismatch DST stays 0 and Is_DST false.
    if (computerZone.isValid() && computerZone.standardTimeOffset(utc) == int(std::lround(tz * 3600.0))) {
        const int summer = computerZone.daylightTimeOffset(utc);
        // The amount is subtracted from the stored time to get the clock, hence the minus: 3600 s
        // of summer time gives -1/24, and the clock reads an hour later.
        time.DST = -summer / 86400.0;
        time.Is_DST = summer != 0;
    }
    return time;
}

double ClockMidnightDayCount(double dateEvento, double dst)
{
    // To the millisecond, so that a clock at 00:00 exactly stays on its day.
    const double clock = std::round((DayCountToLinear(dateEvento) - dst) * 86'400'000.0) / 86'400'000.0;
    // With dst -1/24, a stored 23:30 on day 10 shows 00:30 on day 11; the floor gives 11, and
    // adding dst back stores 23:00 on day 10.
    return LinearToDayCount(std::floor(clock) + dst);
}

TEvento NewEvento(int idPersona)
{
    TEvento event;
    event.Id_Persona = idPersona;
    event.DateEvento = NowDayCount(true);
    return event;
}

TDataEvent::TDataEvent() : Event(NewEvento(-1)) {}

namespace {

std::vector<TInfoCasaAstrologia> newCuspList()
{
    std::vector<TInfoCasaAstrologia> cusps(kCuspCount);
    for (int i = 0; i < kCuspCount; ++i)
        cusps[i].Index = i;
    return cusps;
}

template <class T>
int compareValues(const T& a, const T& b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return 0;
}

} // namespace

TDataRadix::TDataRadix()
    : Points(kPointCount), OwnCusps(newCuspList()), Divisions(newCuspList()), BasisCusps(newCuspList()),
      Display(kPointCount), Cusps(newCuspList())
{
    for (int i = 0; i < kPointCount; ++i) {
        Points[i].Index = i;
        Points[i].Id = kPointIds[i];
        Display[i].Index = i;
    }
}

std::array<TRadixView, kRadixCount> InitialRadixViews()
{
    std::array<TRadixView, kRadixCount> views{};
    for (int k = 0; k < kRadixCount; ++k) {
        views[k].D = k;
        views[k].P = k;
    }
    return views;
}

int ComparePointsById(const TPlaneta& a, const TPlaneta& b) { return compareValues(a.Id, b.Id); }

int ComparePointsByDisplayLon(const TInfoPlanetaAstrologia& a, const TInfoPlanetaAstrologia& b)
{
    return compareValues(a.DrawPos, b.DrawPos);
}

int CompareEventSlotsByOrder(const TDataEvent& a, const TDataEvent& b)
{
    return compareValues(a.Order, b.Order);
}

int CompareContactsByEntryDate(const TContactoObject& a, const TContactoObject& b)
{
    return compareValues(DayCountToLinear(a.DateEntry), DayCountToLinear(b.DateEntry));
}
