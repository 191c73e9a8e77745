/*
 * Brings the wheels' charts up to date from their event slots, then runs the steps that span
 * several charts. UpdateInfoAstro calls recomputeWheel for each existing chart, which goes from
 * planets and houses through the model aspects to the cusps and points the wheel's view asks for.
 * Midpoints, user points and aspects between wheels follow, as they need all charts finished.
 * RecomputeSettingsOf gathers the inputs from the data unit, so the longer UpdateInfoAstro works
 * on its arguments while the short one reads and writes the shared unit.
 */
#include "model/KSTR_Recompute.h"

#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Directions.h"
#include "model/KSTR_FixedPoints.h"
#include "platform/Notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The installed chart name source; lives for the program (installed and
// removed by the contacts data unit).
ChartNameSource& chartNameSource()
{
    // Built on the first call and returned by reference, so that SetChartNameSource can swap it in
    // place. Until a source is installed it is empty, which is why recomputeWheel tests it before
    // calling.
    static ChartNameSource installed;
    return installed;
}

// Display types (TRadixView::I) and the directed house sources (C).
enum PointType {
    // The order matters: directionSettings treats every value from PrimaryPoints up as directed,
    // and every house source from PrimaryCusps up likewise.
    Ecliptic = 0,
    Mundane = 1,
    PrimaryPoints = 2,
    SecondaryPoints = 3,
    SolarArcPoints = 4,
    SymbolicPointsType = 5,
};
enum DirectedSource {
    PrimaryCusps = 15,
    SecondaryCusps = 16,
    SolarArcCusps = 17,
    SymbolicCuspsSource = 18,
};

const TDataEvent* slotAt(const std::vector<std::unique_ptr<TDataEvent>>& eventSlots, int index)
{
    // An index out of range and an empty slot both give nullptr, so callers need a single test.
    if (index < 0 || index >= static_cast<int>(eventSlots.size()))
        return nullptr;
    return eventSlots[index].get();
}

// The directions' inputs for wheel k (the elapsed time only when a
// direction needs it: it costs a delta T).
DirectionSettings directionSettings(const TDataRadix& chart, const TRadixView& v, int c0,
                                    const TDataEvent* target, const RecomputeSettings& s)
{
    DirectionSettings d;
    const bool directed = v.I >= PrimaryPoints || v.C >= PrimaryCusps;
    // Without a target event the elapsed time is 0, even for a directed view.
    d.ElapsedDays = directed && target ? ElapsedDays(chart, target->Event) : 0;
    d.Key = s.ProgClave;
    d.ByHouse = s.ProfectionByHouse;
    d.BasisSource = c0;
    d.Points = s.Points;
    return d;
}

void shownCusps(TDataRadix& chart, const TRadixView& v, const DirectionSettings& d)
{
    // Cusps take their direction from ICPD and points take theirs from IPPD in display, so one
    // wheel can show direct cusps with converse points.
    const int dir = v.ICPD != 0 ? kConverse : kDirect;
    if (v.C == 1) {
        CopyCusps(chart.Divisions, chart.Cusps);
        return;
    }
    // If the first wheel uses source 5, a wheel with source 5 copies the basis cusps, while one
    // with source 6 has its own calculated.
    if (v.C >= kFirstSwissHouseSource && v.C <= kLastSwissHouseSource) {
        // The first wheel's system is the basis already.
        if (v.C == d.BasisSource)
            CopyCusps(chart.BasisCusps, chart.Cusps);
        else
            CalcSwissCusps(chart, v.C);
        return;
    }
    // The own cusps, also what a direction whose chart fails leaves.
    CopyCusps(chart.OwnCusps, chart.Cusps);
    switch (v.C) {
    case PrimaryCusps: PrimaryDirectCusps(chart, dir, d.ElapsedDays); break;
    case SecondaryCusps: ProgressCusps(chart, dir, false, d); break;
    case SolarArcCusps: ProgressCusps(chart, dir, true, d); break;
    case SymbolicCuspsSource: SymbolicCusps(chart, dir, d); break;
    default: break;
    }
}

void display(TDataRadix& chart, const TRadixView& v, const DirectionSettings& d)
{
    const int dir = v.IPPD != 0 ? kConverse : kDirect;
    // Done for every type: it is the final result for Ecliptic, and it replaces whatever the model
    // aspects left in Display.
    FillDisplayEcliptic(chart, d.Points.IdParteFortuna);
    switch (v.I) {
    case Mundane:
    case PrimaryPoints:
        // The semi-arcs are those of step 2: nothing they rest on changed.
        FillDisplayMundane(chart);
        if (v.I == PrimaryPoints)
            PrimaryDirectPoints(chart, dir, d.ElapsedDays);
        break;
    case SecondaryPoints: ProgressPoints(chart, dir, false, d); break;
    case SolarArcPoints: ProgressPoints(chart, dir, true, d); break;
    case SymbolicPointsType: SymbolicPoints(chart, dir, d); break;
    default: break;
    }
}

void recomputeWheel(TDataRadix& chart, int k, const TRadixView& v, int c0,
                    const std::vector<std::unique_ptr<TDataEvent>>& eventSlots, const RecomputeSettings& s,
                    const DisplayFillers& fillers)
{
    // When the view's slot is empty, the chart keeps the event and place it already has and is
    // recomputed from those.
    if (const TDataEvent* natal = slotAt(eventSlots, v.D)) {
        chart.Name = natal->Name;
        chart.Event = natal->Event;
        chart.Place = natal->Place;
    }
    // The person's name as it is now: renamed or deleted since the slot was
    // loaded, or no person at all.
    if (s.ChartName)
        chart.Name = s.ChartName(chart.Event);
    chart.ProgSlot = v.P;

    CalcPlanets(chart, s.Points);
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    FillDisplayEcliptic(chart, s.Points.IdParteFortuna);
    CalcSemiArcs(chart);
    // Has to run before display, because the fillers handed over here rewrite chart.Display for
    // the models' own use.
    if (s.Activated)
        CalcModelAspects(s.Rules, chart, fillers);
    // The basis follows the first wheel's house source for every wheel, and must be ready before
    // shownCusps and the directions use it.
    CalcBasisCusps(chart, c0);

    const DirectionSettings d = directionSettings(chart, v, c0, slotAt(eventSlots, v.P), s);
    shownCusps(chart, v, d);
    display(chart, v, d);

    // Applied once the shown points and cusps are final, and ahead of BuildRulership, which reads
    // both.
    ApplyZodiacMode(chart, s.Zodiac[k]);
    if (s.Activated)
        BuildRulership(kRulershipMain, chart, chart.Display, chart.RulesMain, chart.Cusps, s.Rules);
}

} // namespace

ChartNameSource SetChartNameSource(ChartNameSource source)
{
    // Returns the source installed before, so the caller can put it back.
    return std::exchange(chartNameSource(), std::move(source));
}

RecomputeSettings RecomputeSettingsOf(const TDMRdx& unit, const TAppOpciones& options,
                                      const TParametrosCfgRdx& setup, bool activated)
{
    RecomputeSettings s;
    s.Points = PointOptionsOf(unit, options);
    s.Rules = ChartRulesFromDataUnit(unit, options, setup.Items, setup.Cusps);
    s.Zodiac = unit.CalcTypeRadix;
    s.ProgClave = unit.ProgClave;
    s.ProfectionByHouse = unit.ProfectionByHouse;
    s.MidPointMode = unit.MidPointMode;
    s.Activated = activated;
    // A pointer into the unit, not a copy: the unit must outlive these settings. Prog is left for
    // the caller to set.
    s.UserPoints = &unit.PuntosFijos;
    s.ChartName = chartNameSource();
    return s;
}

void UpdateInfoAstro(std::vector<std::unique_ptr<TDataRadix>>& charts,
                     const std::vector<std::unique_ptr<TDataEvent>>& eventSlots,
                     const std::array<TRadixView, kRadixCount>& views, int orbMode, int fixedOrb,
                     const RecomputeSettings& s)
{
    CountUsage(kUsageCounterRecompute);
    EphemerisReportScope reportOnce;
    // The models' mundane step needs no semi-arcs of its own: those of step
    // 2 rest on the same points and cusps (StandardDisplayFillers would
    // compute them again, to the same values).
    DisplayFillers fillers = StandardDisplayFillers(s.Points.IdParteFortuna);
    fillers.FillMundane = FillDisplayMundane;
    const int c0 = views[0].C;
    // Charts beyond kRadixCount are ignored, since views and the zodiac modes have no entry for
    // them.
    const int wheels = std::min<int>(static_cast<int>(charts.size()), kRadixCount);
    for (int k = 0; k < wheels; ++k) {
        if (charts[k])
            recomputeWheel(*charts[k], k, views[k], c0, eventSlots, s, fillers);
    }

    // Needs the first two wheels recomputed, and precedes the user points and aspects so that
    // these work on its outcome.
    if (s.MidPointMode && wheels >= 2 && charts[0] && charts[1])
        CalcMidpointChart(s.Rules, *charts[0], *charts[1]);

    // The two last steps are guarded separately: if the user points throw, a notice is sent and
    // the aspects are still calculated.
    try {
        if (s.UserPoints)
            CalcUserPoints(*s.UserPoints, charts, s.Prog);
    } catch (const std::exception&) {
        Notifier().notify(NoticeKind::Error, QStringLiteral("Error: Bandera UpdateInfoAstro C"));
    }
    try {
        CalcAspectsAllWheels(s.Rules, charts, orbMode, fixedOrb);
    } catch (const std::exception&) {
        Notifier().notify(NoticeKind::Error, QStringLiteral("Error: Bandera UpdateInfoAstro D"));
    }
}

void UpdateInfoAstro(int orbMode, int fixedOrb, bool activated)
{
    TDMRdx& unit = DMRdx();
    RecomputeSettings s =
        RecomputeSettingsOf(unit, unit.AppOpcionesCurrent, unit.ParametrosCfgRdx, activated);
    s.Prog = unit.DataProg.get();
    UpdateInfoAstro(unit.RadixSlots, unit.EventSlots, unit.RadixViews, orbMode, fixedOrb, s);
    // True only when there is at least one slot and every slot holds a chart whose point 0 was
    // computed. One empty slot among computed charts makes it false, as does an empty list.
    bool sun = !unit.RadixSlots.empty();
    for (const auto& chart : unit.RadixSlots)
        sun = sun && chart && chart->Points[0].Computed;
    unit.AppOpcionesCurrent.SunComputed = sun;
}
