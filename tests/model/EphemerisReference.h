#pragma once

#include "model/KSTR_Records.h"

// The Swiss Ephemeris called directly, as the reference of the directions,
// returns and series tests: the moment of an event worked out from its
// stored day count by the platform's calendar alone, and the apparent
// geocentric positions the library gives for it.

// The event's universal time as a Julian day: the stored day count's
// Julian day, minus the zone unless the time is universal.
double ReferenceJulianDayUT(const TEvento& event);
// Plus delta T when the event asks for it.
double ReferenceJulianDayET(const TEvento& event);

// swe_calc_ut of a body (speed flag): longitude, degrees.
double SweLongitude(double jdUT, int body);
// The same with the equatorial flag: right ascension, degrees.
double SweRightAscension(double jdUT, int body);
// The true obliquity (swe_calc of the nutation "body") at a Julian day.
double SweTrueObliquity(double jd);
