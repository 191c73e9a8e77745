/*
 * Turns an event into a Julian day and asks the Swiss Ephemeris for values at it, setting the
 * ephemeris path before each library call so that callers need no setup.
 */
#include "tests/model/EphemerisReference.h"

#include "model/KSTR_AstroCalc.h"
#include "platform/DayCount.h"

#include <swephexp.h>

#include <stdexcept>

namespace {

double calcUT(double jdUT, int body, int flags, int value)
{
    EnsureEphemerisPath();
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    // A negative return is an error: the test then fails with the library's text instead of
    // comparing zeros.
    if (swe_calc_ut(jdUT, body, flags, xx, serr) < 0)
        throw std::runtime_error(serr);
    return xx[value];
}

} // namespace

double ReferenceJulianDayUT(const TEvento& event)
{
    const double jd = DayCountToJulianDay(event.DateEvento);
    // TZ is in hours, positive to the east: at -5 this adds 5/24 of a day.
    return event.Is_GMT ? jd : jd - event.TZ / 24.0;
}

double ReferenceJulianDayET(const TEvento& event)
{
    EnsureEphemerisPath();
    const double jd = ReferenceJulianDayUT(event);
    return event.Is_UT ? jd + swe_deltat(jd) : jd;
}

double SweLongitude(double jdUT, int body) { return calcUT(jdUT, body, SEFLG_SPEED, 0); }

double SweRightAscension(double jdUT, int body)
{
    return calcUT(jdUT, body, SEFLG_SPEED | SEFLG_EQUATORIAL, 0);
}

double SweTrueObliquity(double jd)
{
    EnsureEphemerisPath();
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    swe_calc(jd, SE_ECL_NUT, 0, xx, serr);
    return xx[0];
}
