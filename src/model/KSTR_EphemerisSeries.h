#pragma once

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Records.h"

#include <array>
#include <optional>
#include <vector>

class IProgress;

// One point of a chart recomputed at a moment (the contacts search and the
// symbolic-key tools), and the day-by-day series of the chart points (the
// transit graphs).
//
// Neither builds the chart's two models and their aspects (CalcModelAspects):
// the positions they give are the ones the models' entries would hold (the
// mundane model's entry i is point i's mundane position), and the charts
// they compute are scratch charts of their callers and the series's own,
// whose models no one reads. Building them would cost the aspect search at
// every step of a search over years of days.

// The chart's points, divisions, own cusps, Part of Fortune and semi-arcs
// computed for its event and place; the result is the ecliptic longitude
// (Lon) of point index when ecliptic is set, else its mundane position (the
// mundane display of the chart, MundanePos). nullopt when index is not a
// point index (0-32) or the point could not be computed (a failed Sun is
// reported, see CalcPlanets). The chart's display is left ecliptic.
std::optional<double> CalcChartPoint(bool ecliptic, int index, TDataRadix& chart,
                                     const PointOptions& options);
// Reads DMRdx(): the same with the main window's point options.
std::optional<double> CalcChartPoint(bool ecliptic, int index, TDataRadix& chart);

// The ephemeris series: for days + 1 days (none when days < 0) from the day
// of startDay (a stored day count; its date is taken) at the event's time of
// day, one list per day holding, for each point whose flag in shown is set,
// in point order, its ecliptic longitude or (mundane) its mundane position
// at latitude 0 (the series chart has the empty place); a point the
// ephemeris could not compute that day has Computed false. series is
// cleared first. The progress shows days as its maximum and steps once a
// day. The series stops at a day whose Sun cannot be computed (reported
// once) and when the progress is cancelled; false then, with the days
// before it in series.
bool CalcEphemerisSeries(IProgress& progress, bool mundane, const TEvento& event, int days, double startDay,
                         const std::array<bool, kPointCount>& shown, const PointOptions& options,
                         std::vector<std::vector<TPlanetaSoloPos>>& series);

// Reads and writes DMRdx(): into EfemeridesList, with the main window's
// chart setup's shown points and point options.
bool CalcEphemerisSeries(IProgress& progress, bool mundane, const TEvento& event, int days, double startDay);
