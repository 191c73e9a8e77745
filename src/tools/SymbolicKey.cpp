/*
 * Converts the key K, years per full circle, into rates and a yearly arc and back, and moves an
 * event to a given age after the natal one. Rates and arcs all come from dividing 360 by K or K by
 * 360. Dates are worked out on the linear day scale and turned into stored day counts as the last
 * step, and ApplyElapsedYears is the function here that changes chart data.
 */
#include "tools/SymbolicKey.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Directions.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

constexpr double kFullCircle = 360;
// Stands in for an arc of 0 so that the division in SymbolicKeyFromArc stays finite: 360 / 1e-10
// gives a key of 3.6e12 years.
constexpr double kNoArc = 1e-10;

QString fullDegrees(double x) { return FormatDegrees(false, true, false, x); }

} // namespace

QString SymbolicRateText(double k)
{
    const QChar br = u'\n';
    // For k = 84 this is 84 x 365.2422 / 360, about 85.2232 days per degree; perDay is its
    // reciprocal, about 0.0117° a day. A key of 0 would divide by zero.
    const double daysPerDegree = k * kDaysPerTropicalYear / kFullCircle;
    const double perDay = kFullCircle / (k * kDaysPerTropicalYear); // degrees a day
    QString text = QStringLiteral("A velocidad constante:") + br;
    text += FloatToFixed(k / 12, 4) + QStringLiteral(" años x cada 30º");
    text += br + QStringLiteral(" %1 dias x cada grado").arg(FloatToFixed(daysPerDegree, 4));
    text += br + QStringLiteral(" %1 dias x cada minuto").arg(FloatToFixed(daysPerDegree / 60, 4));
    text += br + QStringLiteral(" %1 x cada 24 horas").arg(fullDegrees(perDay));
    for (const int days : {30, 90, 180, 360})
        text += br + QStringLiteral(" %1 x cada %2 dias").arg(fullDegrees(perDay * days)).arg(days);
    text += br + QStringLiteral(" %1 x %2 dias (año tropico)")
                     .arg(fullDegrees(kFullCircle / k), FloatToFixed(kDaysPerTropicalYear, 4));
    return text;
}

DegreesSplit SymbolicYearArc(double k) { return SplitDegrees(false, true, false, kFullCircle / k); }

double SymbolicKeyFromArc(double degrees, double minutes, double seconds)
{
    double arc = std::fabs(degrees) + std::fabs(minutes) / 60 + std::fabs(seconds) / 3600;
    if (arc == 0)
        arc = kNoArc;
    return kFullCircle / arc;
}

SymbolicPreset SymbolicKeyPreset(int tag)
{
    constexpr double kLunarStep = 2.3102;
    switch (tag) {
    case 1: return {0.0759, kLunarStep};
    case 2: return {std::nullopt, kLunarStep};
    case 3: return {1.0, 1};
    case 4: return {60.0, 1};
    case 5: return {72.0, 1};
    case 6: return {84.0, 1};
    default: return {std::nullopt, 1};
    }
}

double ElapsedYearsDate(const TEvento& natal, double years, const TEvento& target)
{
    const double ut = EventLinearUT(natal) + years * kDaysPerTropicalYear;
    // TZ is in hours and is added to universal time, so TZ = -3 moves the result back by 0.125
    // day.
    const double local = target.Is_GMT ? ut : ut + target.TZ / 24;
    return LinearToDayCount(local);
}

bool ApplyElapsedYears(double years)
{
    if (DM().IsUpdating)
        return false;
    auto& eventSlots = DMRdx().EventSlots;
    // EventSlot counts from 1; a value of 0 becomes -1 and is refused below.
    const int current = DM().DataSetUp.EventSlot - 1;
    if (eventSlots.empty() || !eventSlots[0] || current < 0 ||
        current >= static_cast<int>(eventSlots.size()) || !eventSlots[current])
        return false;
    TEvento& event = eventSlots[current]->Event;
    event.DateEvento = ElapsedYearsDate(eventSlots[0]->Event, years, event);
    event.Modified = true;
    return true;
}
