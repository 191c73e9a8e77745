#pragma once

#include "model/KSTR_ChartRules.h"
#include "model/KSTR_Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Dignities and the point matrix: the dignity matrix filled from the two
// built-in tables or from a point-matrix file (".pmt"), the weight of each
// chart point and house with the flags of those that count, their totals,
// and the rulership of a chart derived from the matrix (houses ruled, house
// occupied, dispositors of points and cusps).
//
// Point-matrix file: an INI file with the sections
//   "Mat"           keys "i<row>_s<column>", rows 1-33 (point index + 1),
//                   columns 1-12 (sign + 1), integer codes;
//   "PtosItems"     keys "1".."33", point weights (number text, "." written, either read);
//   "PtosItemsView" keys "1".."33", "1"/"0": the point counts in the total;
//   "PtosCusp"      keys "1".."12", house weights;
//   "PtosCuspView"  keys "1".."12", "1"/"0".

// The dignity matrix and the point weights of the main window (one instance
// in the chart data unit, TDMRdx::Dignity).
struct DignityTables {
    DignityMatrix MatDig{};                        // [point index][sign index], dignity codes
    std::array<float, kPointCount> PtosItems{};    // weight of each chart point
    std::array<bool, kPointCount> PtosItemsView{}; // the point's weight counts in the total
    std::array<float, kCuspCount> PtosCusp{};      // weight of each house
    std::array<bool, kCuspCount> PtosCuspView{};   // the house's weight counts in the total
    float PtosTotalItems = 0;                      // the last total of the counted point weights
    float PtosTotalCusp = 0;                       // the last total of the counted house weights
};

// Whether a and b hold the same codes, weights and flags: all that a
// point-matrix file holds of them (the totals aside).
bool SameStoredMatrix(const DignityTables& a, const DignityTables& b);

// Built-in tables of ShowDignityMatrix: 0 table A (modern rulers, with
// exaltations and the other codes), 1 table B (traditional rulers of Mars,
// Jupiter and Saturn), 2 table A then table B's cells over it.
inline constexpr int kDignityModern = 0;
inline constexpr int kDignityTraditional = 1;
inline constexpr int kDignityBoth = 2;

// Every code 0.
void ClearDignityMatrix(DignityMatrix& matrix);

// Clears the matrix and fills it from the built-in tables of mode (0-2; any
// other mode leaves it clear). The grid is filled by the forms routine of the
// same name.
void ShowDignityMatrix(int mode, DignityMatrix& matrix);

// Writes the whole matrix and the weights into the INI file at path (other
// sections and keys of an existing file stay), atomically. Throws KestruneError.
void SavePointsMatrixFile(const QString& path, const DignityTables& tables);

// Reads the point-matrix file at path into tables: the point weights start at
// 0 and their flags at false; every other value is read with the current one
// as default, so a missing key keeps it. A weight that is not a number throws
// FormatError and leaves tables as they were. The panels are filled by the
// forms routine of the same name.
void LoadPointsMatrixFile(const QString& path, DignityTables& tables);

// The totals' texts of the main window's point panel.
struct PointTotalsTexts {
    QString Items; // LabelPtosItems: "Items: " + "%.2f   "
    QString Cusps; // LabelPtoInCasas: "Cuspides: " + "%.2f   "
    QString All;   // LabelPtoAll: "Todos: " + "%.2f   " of both totals
};

// Sums the weights whose flag is set into PtosTotalItems and PtosTotalCusp
// and gives the three label texts.
PointTotalsTexts UpdatePointTotals(DignityTables& tables);

// Modes of BuildRulership.
inline constexpr int kRulershipEcliptic = 0; // the ecliptic model with the own cusps
inline constexpr int kRulershipMundane = 1;  // the mundane model with the equatorial divisions
inline constexpr int kRulershipMain = 2;     // the main display with the shown cusps

// The rulership step (the matrix, the options and the conjunction's orbs
// come from rules):
// - each cusp's CoSign (the next sign when CorregenciaDesde3 is on and the
//   cusp lies at 27° or more of its sign, else -1) and Rulers;
// - for each point, the houses it rules into lists[i] (house numbers as
//   text, each once), its House and its Dispositors.
// A point occupies the house whose cusp interval [cusp r, cusp r + 1) holds
// it; with PlanetaOcupanteConj on, a point that lies within the conjunction
// orb before the next cusp occupies the next house (12 -> 1). The orb is the
// first definition's: mode 0 Orbe1A before cusps I and X when Casa110isItems
// is set, else Orbe1B; mode 1 Orbe2; mode 2 by chart's OrbTypeWithin (0 as
// mode 0, 1 Orbe2, 2 the fixed orb FixedOrbWithin). Without definitions the
// next-cusp rule is skipped. A point that no interval holds (cusps out of
// order or all equal) occupies the house of the cusp it follows most
// closely along the zodiac.
void BuildRulership(int mode, const TDataRadix& chart, std::vector<TInfoPlanetaAstrologia>& entries,
                    std::array<QStringList, kPointCount>& lists, std::vector<TInfoCasaAstrologia>& cusps,
                    const ChartRules& rules);

// The two-digit indexes of the points whose code in sign is domicile,
// separated by "," ("04,07").
QString RulersOfSign(const DignityMatrix& matrix, int sign);
