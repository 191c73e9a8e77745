#pragma once

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_ChartRules.h"
#include "model/KSTR_Records.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDMRdx;
class TParametrosCfgRdx;
struct TAppOpciones;

// The recomputation of a set of four charts from the event slots and the
// wheel settings: the main window's charts (RadixSlots with RadixViews)
// after every change of a slot, a wheel setting, the zodiac, the orbs or the
// definitions, and the report module's own set. Everything it changes
// belongs to the set passed (and to the progression table given with it).

// The display name of a chart from its event: the full name of the event's
// person ("< >" when there is no such person). The contacts side installs
// it while its data unit lives (none: a chart keeps its slot's name).
using ChartNameSource = std::function<QString(const TEvento& event)>;
ChartNameSource SetChartNameSource(ChartNameSource source);

// What a pass reads besides the charts, the event slots and the wheel settings.
struct RecomputeSettings {
    PointOptions Points; // options of the point calculation (PointOptionsOf)
    ChartRules Rules;    // definitions, orbs, shown points and cusps, dignity matrix
    std::array<int, kRadixCount>
        Zodiac{};           // zodiac of each wheel (CalcTypeRadix): 0 tropical, 1-2 draconic, 3 sidereal
    double ProgClave = 7.0; // symbolic key, years per 30°
    bool ProfectionByHouse = true; // the symbolic arc walks the houses
    bool MidPointMode = false;     // the first chart becomes the midpoint chart of the first two
    bool Activated = false; // the main window was activated: models, cross aspects and rulership are computed
    const std::vector<TInfoPlanetaFijo>* UserPoints =
        nullptr;               // the user points (PuntosFijos); none when null
    TDataProg* Prog = nullptr; // a progression table whose user points are refreshed too; none when null
    ChartNameSource ChartName; // each chart's name from its event (none: the slot's name is kept)
};

// The settings of a pass from the chart data unit (its zodiacs, symbolic
// key, midpoint view and user points), an options record and a chart setup
// (the shown points and cusps), the main window's activation and the
// installed chart name source. Prog is left null.
RecomputeSettings RecomputeSettingsOf(const TDMRdx& unit, const TAppOpciones& options,
                                      const TParametrosCfgRdx& setup, bool activated);

// Recomputes every chart of charts (at most four; wheel k with views[k]),
// whatever the number of wheels shown (usage counter 4 counts each pass,
// CountUsage):
// 1. its event and place from event slot views[k].D (kept when there is no
//    such slot), its ProgSlot views[k].P, and its name from its event's
//    person (settings.ChartName; without one the slot's name);
// 2. points, divisions, own cusps, ecliptic display (so the Part of
//    Fortune is current) and semi-arcs;
// 3. when activated, the ecliptic and mundane models with their rulership
//    and aspects (CalcModelAspects; its display steps FillDisplayEcliptic
//    and FillDisplayMundane on the semi-arcs of step 2);
// 4. the basis cusps by the first wheel's house source c0 = views[0].C
//    (CalcBasisCusps: own cusps, divisions, the library's house system, own
//    cusps for the directed sources 15-18), for every wheel;
// 5. the shown cusps by views[k].C: 0 own cusps, 1 divisions, 2-14 the
//    library's house system, 15 primary directed, 16 secondary progressed,
//    17 solar arc, 18 symbolic, directed converse when ICPD is set (any
//    other source: the own cusps);
// 6. the display by views[k].I: 0 ecliptic, 1 mundane, 2 primary directed,
//    3 secondary progressed (with the progressed chart's Part of Fortune),
//    4 solar arc, 5 symbolic, converse when IPPD is set (any other type:
//    ecliptic); the directions run to the event of slot views[k].P (none
//    when there is no such slot);
// 7. the zodiac shift settings.Zodiac[k] (ApplyZodiacMode) and, when
//    activated, the rulership of the display with the shown cusps.
// Then the midpoint chart (MidPointMode), the user points of the charts and
// of settings.Prog, and the aspects of all wheels (CalcAspectsAllWheels).
// A failed Sun is reported once a pass; such a chart's points are not
// computed and meet no aspect. An exception in the user points shows "Error:
// Bandera UpdateInfoAstro C", one in the aspects "Error: Bandera
// UpdateInfoAstro D" (through the notifier), and the pass goes on.
void UpdateInfoAstro(std::vector<std::unique_ptr<TDataRadix>>& charts,
                     const std::vector<std::unique_ptr<TDataEvent>>& eventSlots,
                     const std::array<TRadixView, kRadixCount>& views, int orbMode, int fixedOrb,
                     const RecomputeSettings& settings);

// Reads and writes DMRdx(): the main window's pass: RadixSlots from
// EventSlots with RadixViews, the main options and chart setup, the
// progression table DataProg; AppOpcionesCurrent.SunComputed tells whether
// every chart's Sun was computed.
void UpdateInfoAstro(int orbMode, int fixedOrb, bool activated);
