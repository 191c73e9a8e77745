/*
 * Computes a chart's points with the Swiss Ephemeris and turns them into display positions. An
 * event's time goes from day count to linear days to Julian day, and CalcPlanets stores the time,
 * ARMC and obliquity in the chart before asking for bodies, because the conversion to equatorial
 * coordinates reads the obliquity. FillDisplayEcliptic needs those points and the ascendant, so
 * the chart's own cusps must be ready before it; ApplyZodiacMode then shifts what is displayed.
 * The ephemeris path and the chain of report scopes are state shared by the whole program.
 */
#include "model/KSTR_AstroCalc.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include <swephexp.h>

#include <QByteArray>
#include <QFile>

#include <array>
#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// The bits of the returned flags that tell which ephemeris answered
// (JPL, Swiss Ephemeris files, the analytical Moshier ephemeris).
constexpr int kEphemerisSourceBits = SEFLG_JPLEPH | SEFLG_SWIEPH | SEFLG_MOSEPH;

// Indexes in the point order.
constexpr int kSun = 0;
constexpr int kMoon = 1;
constexpr int kNode = 10;
constexpr int kSouthNode = 18;
constexpr int kAntiSun = 19;
constexpr int kPartOfFortune = 20;

// The bodies after the Sun, in the order they are asked for.
constexpr std::array<int, 17> kOtherBodies = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 17, 18, 19, 20};

QString g_ephemerisPath;
bool g_ephemerisPathSet = false;

// The library's files are closed when the program ends.
struct EphemerisFinalizer {
    ~EphemerisFinalizer() { swe_close(); }
} g_finalizer;

EphemerisReportScope* g_reportScope = nullptr; // the innermost scope alive

// A point the library could not compute: nothing of another moment stays.
void markNotComputed(TPlaneta& p)
{
    p.Lon = p.Lat = p.Dist = 0;
    p.LonSpeed = p.LatSpeed = p.DistSpeed = 0;
    p.RA = p.Decl = 0;
    p.Computed = false;
}

// Rotates ecliptic coordinates by the obliquity, all in degrees. On the ecliptic (lat 0) at lon 90
// with obliquity 23.44, decl is asin(sin 23.44) = 23.44.
void equatorial(double lon, double lat, double obliquity, double& ra, double& decl)
{
    const double l = lon * kDegToRad;
    const double b = lat * kDegToRad;
    const double e = obliquity * kDegToRad;
    const double sinL = std::sin(l), cosL = std::cos(l);
    const double sinE = std::sin(e), cosE = std::cos(e);
    // Both arguments are divided by cos(lat), which is positive between the poles, so their signs
    // still give the right quadrant.
    ra = static_cast<double>(QuadrantArcTan(sinL * cosE - std::tan(b) * sinE, cosL)) * kRadToDeg;
    decl = std::asin(std::sin(b) * cosE + std::cos(b) * sinE * sinL) * kRadToDeg;
}

// One body by the point step: id is the point's id; body the library's
// body actually asked for. The point's values are taken only on success.
bool calcBody(TDataRadix& chart, int id, int body, char* serr)
{
    double xx[6] = {};
    // Cleared for each body, so that a message left by an earlier one cannot be taken for this
    // one's.
    serr[0] = 0;
    const int rc = swe_calc(chart.JD_ET, body, kBodyCalcFlags, xx, serr);
    TPlaneta& p = chart.Points[PointIndexFromId(id)];
    if (!BodyResultTaken(rc)) {
        markNotComputed(p);
        return false;
    }
    p.Lon = xx[0];
    p.Lat = xx[1];
    p.Dist = xx[2];
    p.LonSpeed = xx[3];
    p.LatSpeed = xx[4];
    p.DistSpeed = xx[5];
    p.Computed = true;
    // Must come after Lon and Lat are stored, since it reads them from the point.
    EclipticToEquatorial(chart, p);
    return true;
}

// A derived point on the opposite side of its source.
void opposite(TDataRadix& chart, int index, int sourceIndex)
{
    TPlaneta& p = chart.Points[index];
    const TPlaneta& source = chart.Points[sourceIndex];
    if (!source.Computed) {
        markNotComputed(p);
        return;
    }
    // A source at 200 gives 380, normalized to 20.
    p.Lon = NormalizeDeg(source.Lon + 180.0);
    p.Computed = true;
    EclipticToEquatorial(chart, p);
}

void setDisplayPosition(TInfoPlanetaAstrologia& d, double position)
{
    d.Position = position;
    d.DrawPos = position;
    d.Sign = SignOfLongitude(position);
}

} // namespace

// ---------------------------------------------------------------------------
// The ephemeris library

bool BodyResultTaken(int returnedFlags)
{
    // A negative value is an error. The source bits are masked out because the library may answer
    // from another ephemeris than the one asked for, and that result is still accepted; any other
    // changed flag, such as a dropped one, rejects it. This works only as long as kBodyCalcFlags
    // itself holds no source bit.
    return returnedFlags >= 0 && (returnedFlags & ~kEphemerisSourceBits) == kBodyCalcFlags;
}

QString DefaultEphemerisFolder() { return ProgramFolder() + QStringLiteral("SwissEphem"); }

void SetEphemerisPath(const QString& folder)
{
    // The library takes a char path, so the name is converted to the encoding of the file system.
    const QByteArray path = QFile::encodeName(folder);
    swe_set_ephe_path(path.constData());
    g_ephemerisPath = folder;
    g_ephemerisPathSet = true;
}

QString EphemerisPath() { return g_ephemerisPath; }

void EnsureEphemerisPath()
{
    // A folder chosen earlier through SetEphemerisPath is kept; the default serves only when none
    // is set.
    if (!g_ephemerisPathSet)
        SetEphemerisPath(DefaultEphemerisFolder());
}

void CloseEphemeris()
{
    // Forgetting the path makes the next EnsureEphemerisPath set the default folder again, even if
    // another one had been chosen before.
    swe_close();
    g_ephemerisPath.clear();
    g_ephemerisPathSet = false;
}

// Scopes form a chain through m_outer, so they must end in the reverse order of their creation.
EphemerisReportScope::EphemerisReportScope() : m_outer(g_reportScope) { g_reportScope = this; }

EphemerisReportScope::~EphemerisReportScope() { g_reportScope = m_outer; }

bool EphemerisReportScope::reported() const
{
    // The flag lives in the outermost scope alone, so nested scopes share one answer.
    const EphemerisReportScope* root = this;
    while (root->m_outer)
        root = root->m_outer;
    return root->m_reported;
}

void ReportEphemerisFailure(const char* text)
{
    // Within a scope only the first failure is shown, however deep the nesting; without one, each
    // call notifies.
    if (g_reportScope) {
        EphemerisReportScope* root = g_reportScope;
        while (root->m_outer)
            root = root->m_outer;
        if (root->m_reported)
            return;
        // Set before notifying, so a failure reported while the notice is being shown is dropped
        // as well.
        root->m_reported = true;
    }
    Notifier().notify(NoticeKind::Error, QString::fromLocal8Bit(text));
}

// ---------------------------------------------------------------------------
// Event time

double EventLinearUT(const TEvento& event)
{
    double linear = DayCountToLinear(event.DateEvento);
    // TZ is in hours and is subtracted: 12:00 with TZ 2 becomes 10:00 UT. An event already in GMT
    // is left alone.
    if (!event.Is_GMT)
        linear -= event.TZ / 24.0;
    return linear;
}

double JulianDayOfLinear(double linear)
{
    const CalendarDateTime t = DecodeLinear(linear);
    const double hour = t.hour + t.minute / 60.0 + t.second / 3600.0 + t.msec / 3600000.0;
    // The Gregorian calendar is used for every date, early ones included, to match the fields
    // DecodeLinear returns. The hour is a fraction: 18:30 gives 18.5.
    return swe_julday(t.year, t.month, t.day, hour, SE_GREG_CAL);
}

double EventJulianDayUT(const TEvento& event) { return JulianDayOfLinear(EventLinearUT(event)); }

double EventDeltaTSeconds(const TEvento& event)
{
    // An event not flagged Is_UT is taken to be in ephemeris time already, so there is no
    // difference to add.
    if (!event.Is_UT)
        return 0;
    EnsureEphemerisPath();
    return swe_deltat(EventJulianDayUT(event)) * 86400.0;
}

double EventJulianDayET(const TEvento& event)
{
    EnsureEphemerisPath();
    const double jd = EventJulianDayUT(event);
    return event.Is_UT ? jd + swe_deltat(jd) : jd;
}

double EventDateTimeET(const TEvento& event)
{
    EnsureEphemerisPath();
    double linear = EventLinearUT(event);
    if (event.Is_UT)
        linear += swe_deltat(JulianDayOfLinear(linear));
    return LinearToDayCount(linear);
}

double TrueObliquity(double jdEt)
{
    EnsureEphemerisPath();
    double xx[6] = {};
    char serr[AS_MAXCH];
    swe_calc(jdEt, SE_ECL_NUT, 0, xx, serr);
    // For SE_ECL_NUT the first value is the true obliquity, nutation included.
    return xx[0];
}

double MeanSiderealTime(double jd)
{
    // Days since the epoch J2000.0. At that moment d is 0 and the result is 280.46061837 / 15,
    // about 18.697 hours.
    const double d = jd - 2451545.0;
    const double t = d / 36525.0;
    return NormalizeDeg(280.46061837 + 360.98564736629 * d + t * t * (0.000387933 - t / 38710000.0)) / 15.0;
}

// ---------------------------------------------------------------------------
// Chart points

PointOptions CurrentPointOptions()
{
    const TDMRdx& unit = DMRdx();
    return PointOptionsOf(unit, unit.AppOpcionesCurrent);
}

PointOptions PointOptionsOf(const TDMRdx& unit, const TAppOpciones& o)
{
    PointOptions options;
    options.NutationCorrection = o.NutationCorrection;
    const int chosen = unit.CalcRadixIndex;
    // The chosen chart type can force the true node even when the option is off; the range check
    // guards the array against an index that selects nothing.
    const bool chosenTrueNode = chosen >= 0 && chosen < kRadixCount && unit.CalcTypeRadix[chosen] == 2;
    options.TrueNode = o.CalculateTrueNode || chosenTrueNode;
    options.OscuApog = o.CalculateOscuApog;
    options.IdParteFortuna = o.IdParteFortuna;
    return options;
}

bool CalcPlanets(TDataRadix& chart, const PointOptions& options)
{
    EnsureEphemerisPath();

    const double jd = EventJulianDayUT(chart.Event);
    chart.Event.JD_UT = jd;
    chart.JD_ET = chart.Event.Is_UT ? jd + swe_deltat(jd) : jd;

    const double siderealTime = options.NutationCorrection ? swe_sidtime(jd) : MeanSiderealTime(jd);
    // Longitude is subtracted, so west counts as positive. A sidereal time of 1 h at Lon 30 gives
    // (1 - 2) x 15 = -15, normalized to 345.
    chart.ARMC = NormalizeDeg((siderealTime - chart.Place.Lon / 15.0) * 15.0);

    // At the moment's ephemeris time, as the library's own house routine
    // takes it (the universal-time day would move cusps near the polar
    // circles by some tenths of a second of arc in the first millennium).
    chart.Obliquity = TrueObliquity(chart.JD_ET);

    char serr[AS_MAXCH];
    serr[0] = 0;

    // Without the Sun the calculation is given up: the points up to the Part of Fortune are
    // marked, so no values of an earlier moment remain, and the failure is reported. Another body
    // that fails is only marked, and the result is still true.
    if (!calcBody(chart, 0, SE_SUN, serr)) {
        for (int i = 0; i <= kPartOfFortune; ++i)
            markNotComputed(chart.Points[i]);
        ReportEphemerisFailure(serr);
        return false;
    }
    for (const int id : kOtherBodies) {
        // Only the body asked for changes; the result still goes to the point of the original id.
        int body = id;
        if (id == 10 && options.TrueNode)
            body = SE_TRUE_NODE;
        else if (id == 12 && options.OscuApog)
            body = SE_OSCU_APOG;
        calcBody(chart, id, body, serr);
    }
    // Derived points follow the loop because they copy from the node and the Sun computed above.
    opposite(chart, kSouthNode, kNode);
    opposite(chart, kAntiSun, kSun);
    // Its longitude is set later by FillDisplayEcliptic, which knows the ascendant; this converts
    // the one held so far.
    EclipticToEquatorial(chart, chart.Points[kPartOfFortune]);
    return true;
}

void CalcPlanets(TDataRadix& chart)
{
    const bool sun = CalcPlanets(chart, CurrentPointOptions());
    DMRdx().AppOpcionesCurrent.SunComputed = sun;
}

void EclipticToEquatorial(const TDataRadix& chart, TPlaneta& point)
{
    equatorial(point.Lon, point.Lat, chart.Obliquity, point.RA, point.Decl);
}

double PartOfFortune(double asc, double sun, double moon, int mode)
{
    // Mode 0 always takes the day formula, mode 2 chooses by the Sun, any other mode takes the
    // night one. With asc 100, sun 40 and moon 200, day gives 260 and night -60, normalized to
    // 300.
    const bool day = mode == 0 || (mode == 2 && IsDayChart(asc, sun));
    return day ? NormalizeDeg(asc - sun + moon) : NormalizeDeg(asc + sun - moon);
}

bool IsDayChart(double asc, double sun)
{
    const double dsc = NormalizeDeg(asc + 180.0);
    // The Sun is above the horizon when it lies on the arc running forward from descendant to
    // ascendant. With asc 100 the descendant is 280, and a Sun at 40 lies 120 along the 180
    // degrees, so it is day. Both ends count as day.
    return NormalizeDeg(sun - dsc) <= NormalizeDeg(asc - dsc);
}

void FillDisplayEcliptic(TDataRadix& chart, int partOfFortuneMode)
{
    for (int i = 0; i < kPointCount; ++i) {
        const TPlaneta& p = chart.Points[i];
        TInfoPlanetaAstrologia& d = chart.Display[i];
        setDisplayPosition(d, p.Lon);
        // The node is shown as direct whatever its speed.
        d.Motion = (i == kNode || p.LonSpeed >= 0) ? kMotionDirect : kMotionRetrograde;
    }

    const double asc = chart.OwnCusps[0].Value;
    const TPlaneta& sun = chart.Points[kSun];
    const TPlaneta& moon = chart.Points[kMoon];
    const double pof = PartOfFortune(asc, sun.Lon, moon.Lon, partOfFortuneMode);
    // Replaces the entry the loop filled from the point's previous longitude.
    setDisplayPosition(chart.Display[kPartOfFortune], pof);
    TPlaneta& p = chart.Points[kPartOfFortune];
    p.Lon = pof;
    p.Lat = 0;
    p.LonSpeed = 3.0;
    // The position is calculated even when the Sun or Moon failed, so this flag is what tells
    // whether it means anything.
    p.Computed = sun.Computed && moon.Computed;
    EclipticToEquatorial(chart, p);
}

void FillDisplayEcliptic(TDataRadix& chart)
{
    FillDisplayEcliptic(chart, DMRdx().AppOpcionesCurrent.IdParteFortuna);
}

void FillDisplayMundane(TDataRadix& chart)
{
    // MundanePos must be calculated beforehand. Motion is not touched and stays as the ecliptic
    // fill left it.
    for (int i = 0; i < kPointCount; ++i)
        setDisplayPosition(chart.Display[i], chart.Points[i].MundanePos);
}

double ApplyZodiacMode(TDataRadix& chart, int zodiac)
{
    if (zodiac < 1)
        return 0;
    EnsureEphemerisPath();
    double shift = 0;
    // Copied before the loops below, which shift the node's own entry too and so bring it to 0.
    if (zodiac == 1 || zodiac == 2)
        shift = chart.Display[kNode].Position;
    else if (zodiac == 3)
        shift = static_cast<float>(swe_get_ayanamsa_ut(chart.Event.JD_UT));
    for (TInfoCasaAstrologia& c : chart.Cusps) {
        // A cusp at 10 with a shift of 24 gives -14, normalized to 346; the sign has to be taken
        // again from the new value.
        c.Value = NormalizeDeg(c.Value - shift);
        c.Sign = SignOfLongitude(c.Value);
    }
    for (TInfoPlanetaAstrologia& d : chart.Display) {
        d.Position = NormalizeDeg(d.Position - shift);
        d.Sign = SignOfLongitude(d.Position);
    }
    return shift;
}
