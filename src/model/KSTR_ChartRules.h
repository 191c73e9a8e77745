#pragma once

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_Records.h"

#include <array>
#include <vector>

class TDMRdx;

// What the aspect search and the rulership step read besides the charts:
// the aspect definitions and fixed orbs of the aspect file, the orb and
// house options, the shown flags of the chart setup's points and cusps and
// the dignity matrix. The program fills one from the chart data unit and the
// main window's chart setup before each recomputation
// (ChartRulesFromDataUnit); tests fill one by hand.

// Codes of the dignity matrix.
inline constexpr int kDignityNeutral = 0;    // "Neutro", no mark
inline constexpr int kDignityDomicile = 1;   // "(+)" "Domicilio": the only code the rulership reads
inline constexpr int kDignityFall = 2;       // "(-)" "Caida"
inline constexpr int kDignityExaltation = 3; // "(++)" "Exaltación"
inline constexpr int kDignityExile = 4;      // "(--)" "Exilio"

// The dignity matrix: MatDig[point index][sign index] (0-based; the files
// and the grid count both from 1), a code above.
using DignityMatrix = std::array<std::array<int, kSignCount>, kPointCount>;

struct ChartRules {
    std::vector<TInfoAspecto> Definitions;        // InfoAspectos, in list order; inactive ones are skipped
    std::array<float, kFixedOrbCount> OrbesFix{}; // the eight fixed orbs, degrees
    bool Casa110isItems = true;    // cusps I and X (indexes 0 and 9) take the points' orb against a point
    bool CorregenciaDesde3 = true; // a cusp at 27° or more of its sign also takes the next sign's rulers
    bool PlanetaOcupanteConj =
        true;              // a point within the conjunction orb before the next cusp occupies the next house
    int IsAspEclipAsc = 0; // 1: cross aspects between the ecliptic and mundane models
    std::array<bool, kPointCount> ItemsShown = allShown<kPointCount>(); // shown flag per point index
    std::array<bool, kCuspCount> CuspsShown = allShown<kCuspCount>();   // shown flag per cusp index
    DignityMatrix MatDig{};                                             // the dignity matrix

    // The fixed orb of index, the index clamped to 0-7 (templates may hold
    // any number there).
    float fixedOrb(int index) const;

private:
    template <std::size_t N>
    static constexpr std::array<bool, N> allShown()
    {
        std::array<bool, N> a{};
        a.fill(true);
        return a;
    }
};

// Shown flags by id from the chart setup's item or cusp list (entries whose
// id is outside 0..N-1 are ignored; an id that no entry names is not shown).
template <std::size_t N>
std::array<bool, N> ShownFlagsById(const std::vector<TDataRoot>& roots)
{
    std::array<bool, N> shown{};
    for (const TDataRoot& root : roots) {
        if (root.Id >= 0 && root.Id < static_cast<int>(N))
            shown[root.Id] = root.Shown;
    }
    return shown;
}

// The rules of a recomputation. Reads the chart data unit: InfoAspectos,
// OrbesFix and the dignity matrix; the three aspect-file options and
// IsAspEclipAsc come from options, items and cusps (the 33 point and 12 cusp
// flags) from a chart setup. The report module's charts are searched with
// the report's own options and the main window's point and cusp flags.
ChartRules ChartRulesFromDataUnit(const TDMRdx& unit, const TAppOpciones& options,
                                  const std::vector<TDataRoot>& items, const std::vector<TDataRoot>& cusps);
