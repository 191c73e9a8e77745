#include "model/KSTR_AstroHouses.h"

#include "model/KSTR_Helpers.h"

#include <swephexp.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Indexes of the houses in a cusp list.
constexpr int kI = 0, kII = 1, kIII = 2, kIV = 3, kVII = 6, kX = 9, kXI = 10, kXII = 11;

// The semi-arc passes stop after this many.
constexpr int kMaxSemiArcPasses = 100;

void setCusp(TInfoCasaAstrologia& c, double value)
{
    c.Value = value;
    c.Sign = SignOfLongitude(value);
}

// The arc sine in degrees of v, folded into -1..1 first when it lies
// outside (tan φ tan δ of a circumpolar point).
double foldedArcSinDeg(double v)
{
    if (std::fabs(v) >= 1)
        v = static_cast<double>(FoldUnitInterval(v));
    return std::asin(v) * kRadToDeg;
}

// v in the half-open arc [a, b), taken around the circle when a > b.
bool inArc(double v, double a, double b) { return a <= b ? (v >= a && v < b) : (v >= a || v < b); }

// The angular distance of a and b, 0-180 (through NormalizeDeg, so 0 reads
// 0.00001).
double dist(double a, double b)
{
    double d = std::fabs(a - b);
    if (d > 180.0)
        d = 360.0 - d;
    return NormalizeDeg(d);
}

// The four angles of the own cusps.
struct Angles {
    double X, I, IV, VII;
};

int initialQuadrant(double lon, const Angles& a)
{
    if (inArc(lon, a.X, a.I))
        return 1;
    if (inArc(lon, a.I, a.IV))
        return 2;
    if (inArc(lon, a.IV, a.VII))
        return 3;
    if (inArc(lon, a.VII, a.X))
        return 4;
    // Only a longitude that is not a number lies in none of the four arcs.
    return 1;
}

// The quadrant across the nearer of the two angles that bound quadrant q.
int neighbourQuadrant(int q, double lon, const Angles& a)
{
    switch (q) {
    case 1: return dist(lon, a.I) >= dist(lon, a.X) ? 4 : 2;
    case 2: return dist(lon, a.IV) > dist(lon, a.I) ? 1 : 3;
    case 3: return dist(lon, a.VII) > dist(lon, a.IV) ? 2 : 4;
    default: return dist(lon, a.X) > dist(lon, a.VII) ? 3 : 1;
    }
}

} // namespace

void CalcDivisions(TDataRadix& chart)
{
    auto& d = chart.Divisions;
    setCusp(d[kX], chart.ARMC);
    // Each cusp of the upper half, then its opposite, 30° further each time.
    constexpr int order[] = {kXI, kXII, kI, kII, kIII};
    int previous = kX;
    setCusp(d[(kX + 6) % kCuspCount], NormalizeDeg(d[kX].Value + 180.0));
    for (const int n : order) {
        setCusp(d[n], NormalizeDeg(d[previous].Value + 30.0));
        setCusp(d[(n + 6) % kCuspCount], NormalizeDeg(d[n].Value + 180.0));
        previous = n;
    }
}

void CalcOwnCusps(TDataRadix& chart)
{
    const double phi = chart.Place.Lat * kDegToRad;
    const double eps = chart.Obliquity * kDegToRad;
    // North of the polar circle the cotangent form keeps f finite and small.
    const bool polar = chart.Place.Lat >= 90.0 - chart.Obliquity;
    const double base = polar ? 1.0 / (std::tan(phi) * std::tan(eps)) : std::tan(phi) * std::tan(eps);

    struct Pole {
        int house;
        double k;
    };
    constexpr Pole poles[] = {{kX, 0.0}, {kXI, 1.0 / 3}, {kXII, 2.0 / 3},
                              {kI, 1.0}, {kII, 2.0 / 3}, {kIII, 1.0 / 3}};
    for (const Pole& pole : poles) {
        const double h = chart.Divisions[pole.house].Value;
        const double f = pole.k == 0 ? 0.0 : pole.k * base;
        const double cusp = EclipticCuspOfDivision(h, f, chart.Obliquity);
        setCusp(chart.OwnCusps[pole.house], cusp);
        const int opposite = (pole.house + 6) % kCuspCount;
        setCusp(chart.OwnCusps[opposite], NormalizeDeg(cusp + 180.0));
    }
}

double EclipticCuspOfDivision(double h, double f, double obliquity)
{
    const double hr = h * kDegToRad;
    const double sinH = std::sin(hr);
    const double den = std::cos(obliquity * kDegToRad) * (std::cos(hr) - f);
    // l in -90..90; a zero denominator is the quarter circle itself.
    const double l = den == 0 ? (sinH >= 0 ? 90.0 : -90.0) : std::atan(sinH / den) * kRadToDeg;
    if (l >= 0)
        return h <= 180.0 ? l : l + 180.0;
    return h <= 180.0 ? l + 180.0 : l + 360.0;
}

bool CalcSwissCusps(TDataRadix& chart, int source) { return CalcSwissCusps(chart, source, chart.Cusps); }

bool CalcSwissCusps(const TDataRadix& chart, int source, std::vector<TInfoCasaAstrologia>& out)
{
    if (source < kFirstSwissHouseSource || source > kLastSwissHouseSource)
        return false;
    // Room for every value a method returns (Gauquelin: 36 sectors from 1).
    double cusps[37] = {};
    double ascmc[10] = {};
    const int rc =
        swe_houses_armc(chart.ARMC, chart.Place.Lat, chart.Obliquity, HouseLetters[source], cusps, ascmc);
    const int n = std::min<int>(kCuspCount, static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i)
        setCusp(out[i], cusps[i + 1]);
    return rc >= 0;
}

void CalcSemiArcs(TDataRadix& chart)
{
    static const QString ao = QStringLiteral("AO");
    static const QString dO = QStringLiteral("DO");

    const double phiDeg = chart.Place.Lat;
    const double tanPhi = std::tan(phiDeg * kDegToRad);
    const Angles angles{chart.OwnCusps[kX].Value, chart.OwnCusps[kI].Value, chart.OwnCusps[kIV].Value,
                        chart.OwnCusps[kVII].Value};
    const double divX = chart.Divisions[kX].Value;
    const double divIV = chart.Divisions[kIV].Value;
    const QString* mode = &ao;

    for (TPlaneta& p : chart.Points) {
        const double lon = p.Lon;
        const double ra = p.RA;
        const double tanDelta = std::tan(p.Decl * kDegToRad);
        const double ascDiff = foldedArcSinDeg(tanPhi * tanDelta);

        int q = initialQuadrant(lon, angles);
        double md = 0, semiArc = 0;
        for (int passes = 0;;) {
            if (passes > 0)
                q = neighbourQuadrant(q, lon, angles);
            switch (q) {
            case 1: md = ra - divX; break;
            case 2: md = divIV - ra; break;
            case 3: md = ra - divIV; break;
            default: md = divX - ra; break;
            }
            if (md < 0)
                md += 360.0;
            // Above the horizon (quadrants 1 and 4) the diurnal semi-arc.
            semiArc = (q == 1 || q == 4) ? 90.0 + ascDiff : 90.0 - ascDiff;
            if (semiArc >= md || std::fabs(md - semiArc) <= 1.0)
                break;
            if (++passes >= kMaxSemiArcPasses)
                break;
        }

        p.Quadrant = q;
        p.MeridianDistance = md;
        p.AscDiff = ascDiff;
        p.SemiArc = semiArc;
        if (semiArc > 0) {
            p.QuadrantPos = md / semiArc * 90.0;
            p.Pole = std::atan(md * tanPhi / semiArc) * kRadToDeg;
        } else {
            // A semi-arc of zero (a point on the horizon at a pole): the
            // quadrant is all its one end, and the pole is the latitude.
            p.QuadrantPos = md > 0 ? 90.0 : 0.0;
            p.Pole = phiDeg;
        }
        p.PoleAscDiff = foldedArcSinDeg(std::tan(p.Pole * kDegToRad) * tanDelta);
        if (inArc(ra, divX, divIV))
            mode = &ao;
        else if (inArc(ra, divIV, divX))
            mode = &dO;
        p.AscMode = *mode;
        p.MundanePos = NormalizeDeg(mode == &ao ? ra - p.PoleAscDiff : ra + p.PoleAscDiff);
    }
}

void CopyCusps(const std::vector<TInfoCasaAstrologia>& from, std::vector<TInfoCasaAstrologia>& to)
{
    const size_t n = std::min(from.size(), to.size());
    for (size_t i = 0; i < n; ++i) {
        to[i].Value = from[i].Value;
        to[i].Sign = from[i].Sign;
    }
}
