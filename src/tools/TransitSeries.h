#pragma once

#include "model/KSTR_Records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The transit graphs' calculations: the span of days around a reference
// date, which days one transiting point stands within 3° of an aspect to a
// natal point or cusp, the positions table with its ";" export, and the
// texts of the info line. The day-by-day positions themselves come from
// the chart model's ephemeris series (CalcEphemerisSeries).
//
// Days are whole days since 1899-12-30 (negative before), as the date
// pickers give them; a series holds one list per day, each with the shown
// points' longitudes in point order.

using EphemerisSeries = std::vector<std::vector<TPlanetaSoloPos>>;

// The orb of the aspect series, degrees.
inline constexpr double kTransitOrb = 3;
// Aspect series: k = 0 .. 12 at k x 15°.
inline constexpr int kTransitAspectCount = 13;
inline constexpr double kTransitAspectStep = 15;

// True when the shorter angular distance between the two longitudes (0-180)
// is below orb.
bool IsWithinOrb(double lon1, double lon2, double orb);

// Days before and after the reference date of the span choices "1 mes",
// "3 mes", "6 mes", "1 año", "2 año" (0-4): 16/16, 45/45, 90/90, 182/183,
// 362/365. Any other choice gives 90/90.
struct TransitSpan {
    int Before = 90;
    int After = 90;
};
TransitSpan TransitSpanOf(int choice);

// The days between two picked dates, in either order: the earlier and the
// later day and their count, both days included (a span of one day has
// Days 1).
struct TransitDays {
    int64_t First = 0;
    int64_t Last = 0;
    int Days = 1;
};
TransitDays TransitDaysOf(int64_t a, int64_t b);

// A natal choice of the graphs: a point of chart R1 (Id its point index
// 0-32) or one of its cusps (Id 0-11).
struct TransitNatalEntry {
    bool IsCusp = false;
    int Id = 0;
};

// The longitude of the natal choice on r1: a cusp's Value in the chart's own
// cusps, a point's Position in its ecliptic model. nullopt for an id the
// chart does not have (a point index outside 0-32, a cusp outside 0-11, or
// a model not computed yet).
std::optional<double> TransitNatalLongitude(const TDataRadix& r1, const TransitNatalEntry& entry);

// One point of an aspect series: on day Day (index from the first day) the
// series is at Lon, or has a gap there when Lon is empty.
struct TransitAspectPoint {
    int Day = 0;
    std::optional<double> Lon;
    friend bool operator==(const TransitAspectPoint&, const TransitAspectPoint&) = default;
};

// The aspect series of angle degrees between transiting point `transit`
// (its place in each day's list) and natal: for each day, a point at
// natal + angle when the transiting point is within kTransitOrb of it, a
// point at natal - angle when bothSides and it is within orb of that (both
// in one day when both hold), else a gap. A day without that point, or
// where it was not computed, is a gap.
std::vector<TransitAspectPoint> AspectLineSeries(const EphemerisSeries& series, int transit, double natal,
                                                 double angle, bool bothSides);

// The angle and sides of aspect series k: k x 15°, both sides except for
// 0° and 180°.
double TransitAspectAngle(int k);
bool TransitAspectBothSides(int k);

// A position as the table shows it: degrees, minutes and seconds within
// the sign ("12° 34' 56\"").
QString TransitPositionText(double lon);

// The positions table: row 0 "Item" and the point names, row 1 "Pos." and
// the natal positions, then one row per day from firstDay ("yyyy-mm-dd" and
// the day's positions; a position not computed is empty). The series'
// entry after the last day (the series holds days + 1 lists) has no row.
std::vector<QStringList> TransitPositionsTable(const QStringList& names, const QStringList& natalPositions,
                                               int64_t firstDay, int days, const EphemerisSeries& series);

// The export of a table: one line per row, every cell followed by ";"
// (so a line ends with ";"), lines ended by CR LF.
QString TransitTableText(const std::vector<QStringList>& rows);

// Writes the export of rows to path in UTF-8, atomically. Throws
// KestruneError when it cannot.
void WriteTransitTable(const QString& path, const std::vector<QStringList>& rows);

// The separation the info line shows between the longitude under the
// mouse and the natal one: |y - natal|, folded to |360 - it| only above
// 183°.
double InfoLineSeparation(double y, double natal);

// Reads DMRdx() (the sign names): the pair's description, "Sol tran - c1
// natal, 12° 34' 56\" Aries".
QString TransitContactText(const QString& transitName, const QString& natalName, double natal);

// Reads DMRdx() (the sign names): the info line of the mouse at day (a
// stored day count) and longitude y, "2024-mar-05, 12° 34' Aries => " +
// contactText + " [45° 0' 0\"]"; empty when y lies outside 0-360.
QString TransitInfoLine(double day, double y, double natal, const QString& contactText);

// "%d días. Fecha Referencia Efemerides: %s" with the place, country and
// date of event slot 2 as one text.
QString TransitRangeText(int days, const QString& reference);
