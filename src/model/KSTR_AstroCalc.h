#pragma once

#include "model/KSTR_Records.h"

#include <QString>

class TDMRdx;
struct TAppOpciones;

// Event time and chart points: an event (date, time, zone flags) and its
// place become the base of a chart through the Swiss Ephemeris: Julian day
// in universal and ephemeris time, delta T, sidereal time, the right
// ascension of the meridian (ARMC), the true obliquity, the positions and
// speeds of the 18 bodies, the derived points (south node, the point
// opposite the Sun, Part of Fortune), the equatorial coordinates of every
// point, the display entries and the draconic or sidereal shift of a display.
// Houses and semi-arcs are in model/KSTR_AstroHouses.h.
//
// Time: a stored day count (DateEvento) is never shifted directly; the zone
// is taken off its linear day value (platform/DayCount.h), so an event
// before 1899-12-30 whose universal time falls on another calendar day than
// its local time lands on the right day.

// ---------------------------------------------------------------------------
// The ephemeris library

// The flags of every body request: speed, and no ephemeris bits, that is the
// library's default ephemeris (the Swiss Ephemeris files).
inline constexpr int kBodyCalcFlags = 256;

// True when a body request succeeded: the flags returned equal the flags
// asked for, apart from the bits that tell which ephemeris answered (a date
// or body without its file is computed by the built-in analytical ephemeris
// and still counts).
bool BodyResultTaken(int returnedFlags);

// The program folder's "SwissEphem" (a link to the installed ephemeris files).
QString DefaultEphemerisFolder();
// Gives folder to the library as its ephemeris path (files already open are
// closed by the library).
void SetEphemerisPath(const QString& folder);
// The folder given last, empty before the first.
QString EphemerisPath();
// Gives DefaultEphemerisFolder() to the library when no folder was given
// since the start or the last CloseEphemeris(). Every calculation calls it
// before its first library call.
void EnsureEphemerisPath();
// Closes the library's files and forgets the path (the next calculation
// gives it again). Runs by itself when the program ends.
void CloseEphemeris();

// While one exists, a failed Sun is shown to the user only the first time in
// its lifetime: a loop over many charts (an ephemeris series, a return
// search, a recomputation pass) reports its failure once, not once per step.
// Scopes nest; an inner scope belongs to the outermost one. Without a scope
// every failure is shown.
class EphemerisReportScope {
public:
    EphemerisReportScope();
    ~EphemerisReportScope();
    EphemerisReportScope(const EphemerisReportScope&) = delete;
    EphemerisReportScope& operator=(const EphemerisReportScope&) = delete;

    // True once a failure was shown in this scope (or its outermost scope).
    bool reported() const;

private:
    friend void ReportEphemerisFailure(const char* text);
    EphemerisReportScope* m_outer;
    bool m_reported = false;
};

// Shows the library's error text through the notifier, unless the current
// report scope already showed one.
void ReportEphemerisFailure(const char* text);

// ---------------------------------------------------------------------------
// Event time

// The event's universal time as a linear day value (days since 1899-12-30
// 00:00, time of day always added): DateEvento's linear value, minus TZ / 24
// when Is_GMT is false.
double EventLinearUT(const TEvento& event);

// The Julian day (Gregorian calendar) of a linear day value: the moment is
// decoded into year, month, day, hour, minute, second and millisecond, and
// the library's swe_julday is given the hour value h + min / 60 + s / 3600 +
// ms / 3600000.
double JulianDayOfLinear(double linear);

// The Julian day of the event's universal time.
double EventJulianDayUT(const TEvento& event);

// Delta T of the event's universal-time Julian day in seconds when Is_UT,
// else 0.
double EventDeltaTSeconds(const TEvento& event);

// The Julian day of the event's universal time plus delta T when Is_UT
// (ephemeris time), else the universal-time Julian day.
double EventJulianDayET(const TEvento& event);

// The event moment in ephemeris time as a stored day count: the universal
// time plus delta T when Is_UT.
double EventDateTimeET(const TEvento& event);

// The program's own (mean) sidereal time at Greenwich, hours, for a
// universal-time Julian day: d = jd - 2451545, T = d / 36525,
// NormalizeDeg(280.46061837 + 360.98564736629 d + T² (0.000387933 -
// T / 38710000)) / 15.
double MeanSiderealTime(double jd);

// The true obliquity of the ecliptic, degrees, at a Julian day of ephemeris
// time (the first value of the library's nutation and obliquity "body").
double TrueObliquity(double jdEt);

// ---------------------------------------------------------------------------
// Chart points

// The options the point calculation reads.
struct PointOptions {
    bool NutationCorrection =
        true;               // sidereal time of the library (with nutation) instead of MeanSiderealTime
    bool TrueNode = false;  // the lunar node (id 10) is computed as the true node, body 11
    bool OscuApog = false;  // the lunar apogee (id 12) is computed as the osculating apogee, body 13
    int IdParteFortuna = 0; // Part of Fortune: 0 day formula, 1 night formula, 2 by day or night
};

// Reads DMRdx(): the options as the chart data unit holds them,
// AppOpcionesCurrent's NutationCorrection, CalculateOscuApog and
// IdParteFortuna, and the true node when CalculateTrueNode is set or the
// zodiac of the wheel last chosen in the zodiac choice (CalcRadixIndex) is
// 2, "draconic with the true node".
PointOptions CurrentPointOptions();

// The same from an options record (the main window's or the report
// module's) and the zodiac choice of the chart data unit.
PointOptions PointOptionsOf(const TDMRdx& unit, const TAppOpciones& options);

// The chart's base and points, for a chart whose event and place are set:
// the event's JD(UT) (into chart.Event.JD_UT), JD(ET), ARMC from the sidereal
// time and the place's west-positive longitude, the true obliquity, then the
// Sun, the other bodies (ids 1-10, 12, 15-20) and the south node and the
// point opposite the Sun, each with its right ascension and declination;
// the Part of Fortune gets its equatorial coordinates only (its longitude
// comes with FillDisplayEcliptic).
//
// A body the library cannot compute is marked not computed (Computed false,
// values zero). When the Sun fails, the library's text is shown (once per
// EphemerisReportScope), every body and derived point is marked not
// computed, and false is returned; ARMC and obliquity stand. True when the
// Sun was computed. Sets the library's ephemeris path when not yet set.
// Allocates nothing unless it reports.
bool CalcPlanets(TDataRadix& chart, const PointOptions& options);

// Reads and writes DMRdx(): the same with CurrentPointOptions(), and
// AppOpcionesCurrent.SunComputed set to the result.
void CalcPlanets(TDataRadix& chart);

// Right ascension (0-360) and declination of a point from its Lon and Lat and
// the chart's obliquity.
void EclipticToEquatorial(const TDataRadix& chart, TPlaneta& point);

// The Part of Fortune: mode 0 NormalizeDeg(asc - sun + moon) (day formula),
// mode 1 NormalizeDeg(asc + sun - moon) (night formula), mode 2 the day
// formula for a day chart (IsDayChart), else the night formula.
double PartOfFortune(double asc, double sun, double moon, int mode);

// True when the Sun lies in the half of the zodiac from the descendant
// through the midheaven to the ascendant, both ends included:
// NormalizeDeg(sun - dsc) <= NormalizeDeg(asc - dsc) with dsc = asc + 180.
bool IsDayChart(double asc, double sun);

// The display entries from the ecliptic positions: Position and DrawPos the
// longitude, Motion direct for the node (index 10) and for a point whose
// speed in longitude is not negative, else retrograde. Then the Part of
// Fortune (index 20) from the ascendant of the own cusps (so CalcOwnCusps
// runs first), the Sun and the Moon by partOfFortuneMode: its display
// entry, and its point with Lat 0, LonSpeed 3 (direct) and its equatorial
// coordinates; it counts as computed when the Sun and the Moon were.
void FillDisplayEcliptic(TDataRadix& chart, int partOfFortuneMode);
// Reads DMRdx(): the same with AppOpcionesCurrent.IdParteFortuna.
void FillDisplayEcliptic(TDataRadix& chart);

// The display entries from the mundane positions (CalcSemiArcs): Position,
// DrawPos and Sign; Motion is not changed, the Part of Fortune not recomputed.
void FillDisplayMundane(TDataRadix& chart);

// The zodiac of a wheel's display: zodiac 0 (tropical) changes nothing;
// 1 and 2 (draconic) shift by the displayed position of the lunar node
// (display entry 10), which thus shows as 0.00001; 3 (sidereal, Fagan and
// Bradley) by the library's mean ayanamsa of the chart's JD(UT), held as a
// single; any other zodiac shifts by 0. The shift is taken off the 12 shown
// cusps and the 33 display entries (Position and Sign; DrawPos stays). The
// caller rebuilds the rulership lists afterwards. Returns the shift.
double ApplyZodiacMode(TDataRadix& chart, int zodiac);
