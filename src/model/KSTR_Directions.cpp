/*
 * Moves the points and cusps of a chart to another date by primary arc, by progression or by
 * symbolic arc. Results go into the chart's Display and Cusps, while the sources (Points,
 * Divisions and BasisCusps) are only read, so repeated calls start again from the original
 * positions and do not add up. CalcBasisCusps fills BasisCusps and has to run before the symbolic
 * methods and before cusps are progressed by solar arc. The progressions recalculate a temporary
 * chart at the shifted date and report through Computed whether they succeeded.
 */
#include "model/KSTR_Directions.h"

#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"

#include <swephexp.h>

#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

constexpr int kSun = 0;
constexpr int kNode = 10;

// House and Dispositors are not touched, so they describe the former position until BuildRulership
// runs again.
void setEntry(TInfoPlanetaAstrologia& d, double position, int motion)
{
    d.Position = position;
    d.DrawPos = position;
    d.Sign = SignOfLongitude(position);
    d.Motion = motion;
}

// CoSign and Rulers likewise stay as they were until the rulership is rebuilt.
void setCusp(TInfoCasaAstrologia& c, double value)
{
    c.Value = value;
    c.Sign = SignOfLongitude(value);
}

// The chart's event and place at the progressed moment, its points computed
// (and, withDisplay, its divisions, own cusps and ecliptic display). False
// when its Sun failed (reported by CalcPlanets).
bool progressedChart(const TDataRadix& chart, int dir, const DirectionSettings& s, TDataRadix& temp,
                     bool withDisplay)
{
    temp.Name = chart.Name;
    temp.Event = chart.Event;
    temp.Place = chart.Place;
    // Each elapsed year counts as one day: about 3652 elapsed days shift the date by about 10
    // days, in the sense given by dir. The sum is made on the linear count and converted back
    // afterwards.
    const double linear =
        DayCountToLinear(chart.Event.DateEvento) + s.ElapsedDays * dir / kDaysPerTropicalYear;
    temp.Event.DateEvento = LinearToDayCount(linear);
    if (!CalcPlanets(temp, s.Points))
        return false;
    if (withDisplay) {
        CalcDivisions(temp);
        CalcOwnCusps(temp);
        FillDisplayEcliptic(temp, s.Points.IdParteFortuna);
    }
    return true;
}

} // namespace

double ElapsedDays(const TDataRadix& chart, const TEvento& target)
{
    // Both moments are in ephemeris time; the result is negative for a target before the chart's
    // date.
    return EventJulianDayET(target) - chart.JD_ET;
}

// The shorter way round, above -180 and up to 180: from 350 to 10 gives 20, from 10 to 350 gives
// -20. Without this, a Sun crossing 0° Aries would yield an arc of nearly a full circle.
double SignedArc(double from, double to)
{
    double d = std::fmod(to - from, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

double LonFromObliqueAscension(QStringView mode, double pole, double obliquity, double d)
{
    // The mode chooses the sign of the obliquity: "AO" takes it as it is, any other text negates
    // it.
    const double e = (mode == u"AO" ? obliquity : -obliquity) * kDegToRad;
    const double dr = d * kDegToRad;
    const double num = std::tan(pole * kDegToRad) * std::sin(e) - std::cos(dr) * std::cos(e);
    const double den = std::sin(dr);
    // A zero denominator is replaced by the limit of the arctangent, so d = 0 with pole 0 gives
    // -90 and finally longitude 0.
    const double l = den == 0 ? (num >= 0 ? 90.0 : -90.0) : std::atan(num / den) * kRadToDeg;
    // The arctangent covers only half a circle, so d picks the half: with pole 0, d = 90 gives 90
    // and d = 270 gives 270. This needs d between 0 and 360, which is why the caller normalizes
    // it.
    return l + (d >= 180.0 ? 270.0 : 90.0);
}

double CuspFromRA(double k, double latitude, double obliquity, double h)
{
    // k is the share of the latitude's effect: 0 for house X, where latitude drops out, up to 1
    // for house I.
    const double f = k * std::tan(latitude * kDegToRad) * std::tan(obliquity * kDegToRad);
    return EclipticCuspOfDivision(h, f, obliquity);
}

double PrimaryArc(int dir, double elapsedDays) { return elapsedDays * dir * kPrimaryArcPerDay; }

double PrimaryDirectPoints(TDataRadix& chart, int dir, double elapsedDays)
{
    const double arc = PrimaryArc(dir, elapsedDays);
    for (int i = 0; i < kPointCount; ++i) {
        const TPlaneta& p = chart.Points[i];
        const double d = NormalizeDeg(arc + p.MundanePos);
        // The arc is added to the mundane position, not the longitude, and each point is converted
        // back with its own pole and mode, so points can move by different amounts in longitude.
        setEntry(chart.Display[i], LonFromObliqueAscension(p.AscMode, p.Pole, chart.Obliquity, d),
                 kMotionDirect);
    }
    return arc;
}

void PrimaryDirectCusps(TDataRadix& chart, int dir, double elapsedDays)
{
    struct Pole {
        int house;
        double k;
    };
    // Houses X, XI, XII, I, II, III (indexes 9, 10, 11, 0, 1, 2).
    constexpr Pole poles[] = {{9, 0.0}, {10, 1.0 / 3}, {11, 2.0 / 3}, {0, 1.0}, {1, 2.0 / 3}, {2, 1.0 / 3}};
    const double arc = PrimaryArc(dir, elapsedDays);
    for (const Pole& pole : poles) {
        const double h = NormalizeDeg(arc + chart.Divisions[pole.house].Value);
        const double cusp = CuspFromRA(pole.k, chart.Place.Lat, chart.Obliquity, h);
        setCusp(chart.Cusps[pole.house], cusp);
        // The other six cusps lie opposite: house XI at index 10 with 20° puts house V at index 4
        // on 200°.
        setCusp(chart.Cusps[(pole.house + 6) % kCuspCount], NormalizeDeg(cusp + 180.0));
    }
}

Progression ProgressPoints(TDataRadix& chart, int dir, bool solarArc, const DirectionSettings& s)
{
    Progression result;
    // The solar arc is measured from the chart's own Sun. On this and the next early return,
    // Computed stays false and Display is unchanged.
    if (solarArc && !chart.Points[kSun].Computed)
        return result;
    TDataRadix temp;
    if (!progressedChart(chart, dir, s, temp, !solarArc))
        return result;
    result.Date = temp.Event.DateEvento;
    if (solarArc) {
        result.SolarArc = SignedArc(chart.Points[kSun].Lon, temp.Points[kSun].Lon);
        for (int i = 0; i < kPointCount; ++i) {
            const TPlaneta& p = chart.Points[i];
            // The whole chart turns by one arc, so the motion is taken from the original speed.
            // The node is shown as direct whatever its speed, and a speed of 0 counts as direct.
            const int motion = (i == kNode || p.LonSpeed >= 0) ? kMotionDirect : kMotionRetrograde;
            setEntry(chart.Display[i], NormalizeDeg(result.SolarArc + p.Lon), motion);
        }
    } else {
        for (int i = 0; i < kPointCount; ++i) {
            const TInfoPlanetaAstrologia& from = temp.Display[i];
            TInfoPlanetaAstrologia& to = chart.Display[i];
            // Only these four fields are copied; the rest of the chart's display entry survives.
            to.Position = from.Position;
            to.Motion = from.Motion;
            to.DrawPos = from.DrawPos;
            to.Sign = from.Sign;
        }
    }
    result.Computed = true;
    return result;
}

Progression ProgressCusps(TDataRadix& chart, int dir, bool solarArc, const DirectionSettings& s)
{
    Progression result;
    // Both branches need this Sun, one for its longitude and the other for its right ascension.
    if (!chart.Points[kSun].Computed)
        return result;
    TDataRadix temp;
    if (!progressedChart(chart, dir, s, temp, false))
        return result;
    result.Date = temp.Event.DateEvento;
    if (solarArc) {
        result.SolarArc = SignedArc(chart.Points[kSun].Lon, temp.Points[kSun].Lon);
        for (int c = 0; c < kCuspCount; ++c)
            setCusp(chart.Cusps[c], NormalizeDeg(chart.BasisCusps[c].Value + result.SolarArc));
    } else {
        // The meridian moves as far in right ascension as the Sun did.
        temp.ARMC = NormalizeDeg(chart.ARMC + SignedArc(chart.Points[kSun].RA, temp.Points[kSun].RA));
        // The obliquity is that of the original date, not the progressed one. It and ARMC must be
        // set before the divisions and cusps are calculated again.
        temp.Obliquity = TrueObliquity(chart.JD_ET);
        CalcDivisions(temp);
        CalcOwnCusps(temp);
        // Source 1 would copy the divisions; it is turned into 0 so that the own cusps are used
        // instead.
        CalcBasisCusps(temp, s.BasisSource == 1 ? 0 : s.BasisSource);
        for (int c = 0; c < kCuspCount; ++c)
            setCusp(chart.Cusps[c], NormalizeDeg(temp.BasisCusps[c].Value));
        result.ARMC = temp.ARMC;
    }
    result.Computed = true;
    return result;
}

double SymbolicArc(const std::vector<TInfoCasaAstrologia>& basis, int dir, const DirectionSettings& s)
{
    const double years = s.ElapsedDays / kDaysPerTropicalYear;
    // Written as a negated comparison so that a NaN key is refused as well as zero and negative
    // ones.
    if (!(s.Key > 0) || !std::isfinite(years / s.Key))
        return 0;
    // Each Key years are worth 30°, so 12 years with a key of 6 give 60°.
    if (!s.ByHouse)
        return std::fabs(years) * dir * 30.0 / s.Key;
    if (basis.size() < kCuspCount)
        return 0;

    const double n = years / s.Key;
    // Twelve houses make a full circle, so whole turns are dropped; doing so before the cast also
    // keeps the int from overflowing. For n = 13.25, whole is 1 and part 0.25.
    const int whole = static_cast<int>(std::fmod(std::trunc(std::fabs(n)), 12.0));
    const double part = std::fabs(n) - std::trunc(std::fabs(n));
    if (n < 0)
        dir = -dir;
    double arc = 0;
    for (int i = 1; i <= whole + 1; ++i) {
        // Houses numbered 1-12 by their first cusp, walked forward from I,
        // or backward from I into XII.
        int from, to;
        if (dir == kDirect) {
            from = i;
            to = i % kCuspCount + 1;
        } else {
            // Walking backward, i = 1 runs from cusp 1 to 12, i = 2 from 12 to 11, and i = 12 from
            // 2 to 1.
            from = i == 1 ? 1 : 14 - i;
            to = i == 1 ? 12 : 13 - i;
        }
        const double a = basis[from - 1].Value;
        const double b = basis[to - 1].Value;
        double size = std::fabs(b - a);
        // A house across 0° Aries is measured after turning both cusps by 180°: 350 and 20 differ
        // by 330, but 170 and 200 by 30.
        if (size > 180.0)
            size = std::fabs(NormalizeDeg(b + 180.0) - NormalizeDeg(a + 180.0));
        // The last house counts only in part: with n = 2.5 and houses of 30, 28 and 32 degrees,
        // the arc is 30 + 28 + 16 = 74.
        arc += dir * (i == whole + 1 ? part * size : size);
    }
    return arc;
}

double SymbolicPoints(TDataRadix& chart, int dir, const DirectionSettings& s)
{
    const double arc = SymbolicArc(chart.BasisCusps, dir, s);
    for (int i = 0; i < kPointCount; ++i)
        setEntry(chart.Display[i], NormalizeDeg(arc + chart.Points[i].Lon), kMotionDirect);
    return arc;
}

double SymbolicCusps(TDataRadix& chart, int dir, const DirectionSettings& s)
{
    // This is the same arc as in SymbolicPoints, so points and cusps directed with equal settings
    // keep their distances.
    const double arc = SymbolicArc(chart.BasisCusps, dir, s);
    for (int c = 0; c < kCuspCount; ++c)
        setCusp(chart.Cusps[c], NormalizeDeg(arc + chart.BasisCusps[c].Value));
    return arc;
}

// Any source other than 1 or the Swiss range falls back to the own cusps. The divisions or own
// cusps being copied must already have been calculated.
void CalcBasisCusps(TDataRadix& chart, int source)
{
    if (source == 1)
        CopyCusps(chart.Divisions, chart.BasisCusps);
    else if (source >= kFirstSwissHouseSource && source <= kLastSwissHouseSource)
        CalcSwissCusps(chart, source, chart.BasisCusps);
    else
        CopyCusps(chart.OwnCusps, chart.BasisCusps);
}
