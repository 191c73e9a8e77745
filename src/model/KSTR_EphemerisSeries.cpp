/*
 * Computes a chart for a given moment and hands back just the positions asked for. One helper
 * fills the chart's points, divisions, own cusps and ecliptic display, and adds the semi-arcs when
 * mundane positions are wanted. CalcChartPoint runs it once on the caller's chart, while
 * CalcEphemerisSeries runs it on one chart of its own, moved from day to day. The shorter
 * overloads take their settings, and the series its list, from DMRdx().
 */
#include "model/KSTR_EphemerisSeries.h"

#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_ChartRules.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/Progress.h"

namespace {

// Points, houses, Part of Fortune and (mundane) semi-arcs of a chart whose
// event and place are set. False when the Sun failed.
bool computePoints(TDataRadix& chart, const PointOptions& options, bool mundane)
{
    if (!CalcPlanets(chart, options))
        return false;
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    FillDisplayEcliptic(chart, options.IdParteFortuna);
    if (mundane)
        CalcSemiArcs(chart);
    return true;
}

} // namespace

std::optional<double> CalcChartPoint(bool ecliptic, int index, TDataRadix& chart, const PointOptions& options)
{
    // Checked before the chart is touched, since index later subscripts Points.
    if (index < 0 || index >= kPointCount)
        return std::nullopt;
    if (!computePoints(chart, options, !ecliptic) || !chart.Points[index].Computed)
        return std::nullopt;
    const TPlaneta& p = chart.Points[index];
    return ecliptic ? p.Lon : p.MundanePos;
}

std::optional<double> CalcChartPoint(bool ecliptic, int index, TDataRadix& chart)
{
    return CalcChartPoint(ecliptic, index, chart, CurrentPointOptions());
}

bool CalcEphemerisSeries(IProgress& progress, bool mundane, const TEvento& event, int days, double startDay,
                         const std::array<bool, kPointCount>& shown, const PointOptions& options,
                         std::vector<std::vector<TPlanetaSoloPos>>& series)
{
    series.clear();
    ProgressScope scope(progress, days < 0 ? 0 : days, QString());
    EphemerisReportScope reportOnce;

    TDataRadix chart;
    chart.Event = event;
    // The date comes from startDay and the clock time from the event; whole days are added on the
    // linear count and the sum is turned back into a stored day count.
    const double first = DayCountToLinear(DayCountDatePart(startDay)) + DayCountTimePart(event.DateEvento);
    series.reserve(days < 0 ? 0 : static_cast<std::size_t>(days) + 1);
    for (int day = 0; day <= days; ++day) {
        if (progress.cancelled())
            return false;
        chart.Event.DateEvento = LinearToDayCount(first + day);
        if (!computePoints(chart, options, mundane))
            return false;
        progress.step();
        // The day's list is added only after its chart succeeded, so a stop or a failed Sun leaves
        // whole days in series.
        std::vector<TPlanetaSoloPos>& positions = series.emplace_back();
        for (int i = 0; i < kPointCount; ++i) {
            if (!shown[i])
                continue;
            const TPlaneta& p = chart.Points[i];
            // A point that was not computed still takes its place, so every day's list has the
            // same length and order.
            positions.push_back({mundane ? p.MundanePos : p.Lon, p.Computed});
        }
    }
    return true;
}

bool CalcEphemerisSeries(IProgress& progress, bool mundane, const TEvento& event, int days, double startDay)
{
    TDMRdx& unit = DMRdx();
    return CalcEphemerisSeries(progress, mundane, event, days, startDay,
                               ShownFlagsById<kPointCount>(unit.ParametrosCfgRdx.Items),
                               CurrentPointOptions(), unit.EfemeridesList);
}
