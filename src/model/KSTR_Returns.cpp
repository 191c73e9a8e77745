#include "model/KSTR_Returns.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Directions.h"
#include "platform/DayCount.h"

#include <cmath>

namespace {

// Mean daily motions, degrees per day: the first guess of the time to the
// target.
constexpr double kSunMeanSpeed = 0.98564736;
constexpr double kMoonMeanSpeed = 13.17639648;

// Steps of the walk before the search gives up (it settles in a handful).
constexpr int kMaxSteps = 60;

} // namespace

ReturnSearch FindReturn(int kind, double targetLon, TDataEvent& slot, const PointOptions& options)
{
    ReturnSearch search;
    const bool solar = kind != kReturnLunar;
    const int body = solar ? 0 : 1;
    const double limit = solar ? kSolarReturnLimit : kLunarReturnLimit;
    const double meanSpeed = solar ? kSunMeanSpeed : kMoonMeanSpeed;
    if (!std::isfinite(targetLon))
        return search;

    EphemerisReportScope reportOnce;
    TDataRadix chart;
    chart.Event = slot.Event;
    double lon = 0, speed = 0;
    const auto compute = [&](double linear) {
        chart.Event.DateEvento = LinearToDayCount(linear);
        ++search.Evaluations;
        if (!CalcPlanets(chart, options) || !chart.Points[body].Computed)
            return false;
        lon = chart.Points[body].Lon;
        speed = chart.Points[body].LonSpeed;
        return true;
    };

    const double start =
        DayCountToLinear(slot.Event.DateEvento) + (solar ? kSolarReturnStartDays : kLunarReturnStartDays);
    if (!compute(start))
        return search;
    // The forward arc to the target: the first return after the start.
    double t = start + std::fmod(std::fmod(targetLon - lon, 360.0) + 360.0, 360.0) / meanSpeed;
    for (int step = 0; step < kMaxSteps; ++step) {
        if (!compute(t))
            return search;
        const double d = SignedArc(lon, targetLon);
        if (std::fabs(d) <= limit) {
            slot.Event.DateEvento = chart.Event.DateEvento;
            slot.Event.Modified = true;
            search.Found = true;
            return search;
        }
        // The Sun and the Moon never move backwards; a speed the library
        // might give as 0 falls back to the mean one.
        t += d / (speed > meanSpeed / 10 ? speed : meanSpeed);
    }
    return search;
}

bool FindReturn(int kind)
{
    TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.empty() || !unit.RadixSlots[0] || unit.EventSlots.size() < 2 || !unit.EventSlots[1])
        return false;
    const TPlaneta& body = unit.RadixSlots[0]->Points[kind == kReturnLunar ? 1 : 0];
    if (!body.Computed)
        return false;
    return FindReturn(kind, body.Lon, *unit.EventSlots[1], CurrentPointOptions()).Found;
}
